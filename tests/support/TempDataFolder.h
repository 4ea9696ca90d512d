#pragma once
// A temporary data folder for one test. The stored settings are opened in it, fresh
// and empty; resource files that the test writes go into a content folder inside it,
// and Resources reads from there until the folder goes away.
//
//   testing_support::TempDataFolder data;
//   data.WriteResource("ValueGroups/Values", R"({"type": "Values", "items": []})");
//   ...
//   data.ReopenStore();   // as a restart of the program would

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Writes content/resources/<path>.json and reads resources from this content folder.
    void WriteResource(const std::string& path, std::string_view json);

    // Closes the stored settings and opens them again from the same folder.
    void ReopenStore();

private:
    std::filesystem::path _path;
    std::filesystem::path _previousContent;
};

}  // namespace testing_support
