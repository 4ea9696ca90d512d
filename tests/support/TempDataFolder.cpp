#include "tests/support/TempDataFolder.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"

namespace testing_support {
namespace {
std::filesystem::path NewFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto path = base / ("tube-runner-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path)) return path;
    }
}
}  // namespace

TempDataFolder::TempDataFolder() : _path(NewFolder()), _previousContent(engine::Resources::ContentFolder()) {}

TempDataFolder::~TempDataFolder() {
    if (_storeOpened) {
        engine::StoredSettings::DeleteAll();  // nothing of this test stays behind in memory
        engine::StoredSettings::Close();
    }
    engine::Resources::SetContentFolder(_previousContent);
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void TempDataFolder::WriteResource(const std::string& path, std::string_view json) {
    auto file = _path / "content" / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json;
    if (!out) throw std::runtime_error("cannot write " + file.string());
    engine::Resources::SetContentFolder(_path / "content");
}

void TempDataFolder::OpenStore() {
    engine::StoredSettings::Open(_path / "data");
    engine::StoredSettings::DeleteAll();
    _storeOpened = true;
}

void TempDataFolder::ReopenStore() {
    engine::StoredSettings::Close();
    engine::StoredSettings::Open(_path / "data");
}

}  // namespace testing_support
