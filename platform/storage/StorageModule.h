#pragma once
// The stored settings' part in the frame loop: at each scene switch, where no frame waits,
// the store's write-ahead log is folded into its file (StoredSettings::Checkpoint).

namespace engine {

class Engine;

// Adds the module to `engine`.
void InstallStorage(Engine& engine);

}  // namespace engine
