#pragma once
// A temporary data folder for one test: the stored settings can be opened in it, and
// resource files that the test writes go into a content folder inside it, from which
// Resources reads until the folder goes away.
//
//   testing_support::TempDataFolder data;
//   data.OpenStore();     // after the engine fixture's SetUp, which closes the store
//   data.WriteResource("ValueGroups/Values", R"({"type": "Values", "items": []})");
//   ...
//   data.ReopenStore();   // as a restart of the program would

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/TempFolder.h"

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder.Path(); }

    // Opens the stored settings in this folder, fresh and empty.
    void OpenStore();
    // Closes the stored settings and opens them again from the same folder.
    void ReopenStore();

    // Writes content/resources/<path>.json and reads resources from this content folder.
    void WriteResource(const std::string& path, std::string_view json);

private:
    TempFolder _folder;
    std::filesystem::path _previousContent;
    bool _storeOpened = false;
};

}  // namespace testing_support
