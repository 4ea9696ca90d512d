#include "platform/storage/StorageModule.h"

#include <memory>

#include "platform/loop/Engine.h"
#include "platform/storage/StoredSettings.h"

namespace engine {
namespace {

class StorageModule final : public EngineModule {
public:
    // A switch is a pause no frame waits through: the store's log is folded in here.
    void SceneSwitch() override { StoredSettings::Checkpoint(); }
    bool DrawsScene() const override { return false; }
};

}  // namespace

void InstallStorage(Engine& engine) { engine.AddModule(std::make_unique<StorageModule>()); }

}  // namespace engine
