#pragma once
// Paths that come from content (scene files, templates, asset references) and name files
// inside one folder: they may never lead out of it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::paths {

// True for a path that stays inside the folder it is taken from: relative, with '/'
// between names, none of them empty, "." or "..", and no '\' or control character.
bool IsConfined(std::string_view path);

// Writes `bytes` to the file `relativePath` (IsConfined) inside `folder`, replacing it.
// No symbolic link is followed on the way, so nothing outside the folder is touched.
// Returns an empty text, or what went wrong.
std::string WriteInside(const std::filesystem::path& folder, std::string_view relativePath,
                        const std::vector<std::uint8_t>& bytes);

}  // namespace engine::paths
