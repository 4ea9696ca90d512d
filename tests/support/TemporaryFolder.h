#pragma once
// A folder of its own for one test, removed with everything in it when the test ends.
//
//   testing_support::TemporaryFolder folder;
//   engine::StoredSettings::Open(folder.Path());

#include <filesystem>

namespace testing_support {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
