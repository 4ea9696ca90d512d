/*
 * Makes a uniquely named folder under the system's temporary directory and removes the whole tree
 * on destruction.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tube-runner-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern is the real path only after
    // this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is not thrown out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

std::filesystem::path TempFolder::Write(std::string_view relativePath, std::string_view text) const {
    std::filesystem::path file = _path / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

}  // namespace testing_support
