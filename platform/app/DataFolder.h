#pragma once
// DataFolder: where the player's data lives and how that folder is made.
//
// The folder is the one given on the command line (--data-dir), else
// $XDG_DATA_HOME/tube-runner, else ~/.local/share/tube-runner. It holds private data
// (the stored settings), so every folder made on the way there is owner-only (0700).

#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

class DataFolder {
public:
    // The folder to use, as an absolute path: `chosen` when given, else the desktop's
    // default from the environment. Empty when neither $XDG_DATA_HOME nor a home folder
    // can be found. Nothing is created.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& chosen = std::nullopt);
    // Creates `folder` and every missing parent with owner-only permissions; an existing
    // folder is left as it is. Returns the reason when that is not possible.
    static std::error_code Create(const std::filesystem::path& folder);
};

}  // namespace engine
