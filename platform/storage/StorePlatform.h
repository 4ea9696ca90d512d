#pragma once
// What the stored settings (StoredSettings.cpp) leave to each platform: DesktopStorage.cpp
// and WebStorage.cpp, of which each build has its own.

namespace engine::StorePlatform {

// The SQLite file layer ("VFS") the store opens its file with; null for SQLite's default.
const char* FileLayer();

// The store has committed a change to its file.
void Committed();

}  // namespace engine::StorePlatform
