/*
 * Points the process-wide settings store and content folder into a temporary folder and undoes
 * both on destruction. The content folder to restore is the one in use at construction, so create
 * this object before changing it.
 */
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <stdexcept>

#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"

namespace testing_support {

TempDataFolder::TempDataFolder() : _previousContent(engine::Resources::ContentFolder()) {}

TempDataFolder::~TempDataFolder() {
    // This body runs before _folder is destroyed, so the store is closed while its folder still
    // exists.
    if (_storeOpened) {
        engine::StoredSettings::DeleteAll();  // nothing of this test stays behind in memory
        engine::StoredSettings::Close();
    }
    engine::Resources::SetContentFolder(_previousContent);
}

void TempDataFolder::WriteResource(const std::string& path, std::string_view json) {
    auto file = Path() / "content" / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json;
    // A stream that failed to open also fails the write, so one check covers both.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    engine::Resources::SetContentFolder(Path() / "content");
}

void TempDataFolder::OpenStore() {
    engine::StoredSettings::Open(Path() / "data");
    engine::StoredSettings::DeleteAll();
    _storeOpened = true;
}

// No DeleteAll, unlike OpenStore: the test wants to see what the folder kept.
void TempDataFolder::ReopenStore() {
    engine::StoredSettings::Close();
    engine::StoredSettings::Open(Path() / "data");
}

}  // namespace testing_support
