#pragma once
// A temporary folder for one test, removed with everything in it at the end.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }
    // Writes `text` to a file under the folder (creating sub-folders) and returns its path.
    std::filesystem::path Write(std::string_view relativePath, std::string_view text) const;

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
