/*
 * Chooses the folder for the player's data and makes it, as two separate steps. Resolve only works
 * out a path; Create then makes that path level by level. An empty path means that no folder was
 * found, and Create answers it with invalid_argument.
 */
#include "platform/app/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

constexpr const char* FolderName = "tube-runner";

// The XDG rules ignore a variable that is unset, empty or not an absolute path.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& chosen) {
    if (chosen) {
        std::error_code ignored;
        // This overload gives an empty path on failure instead of throwing; the choice is then
        // used as given.
        std::filesystem::path absolute = std::filesystem::absolute(*chosen, ignored);
        return (absolute.empty() ? *chosen : absolute).lexically_normal();
    }
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return (*dataHome / FolderName).lexically_normal();
    if (auto home = HomeFolder()) return (*home / ".local" / "share" / FolderName).lexically_normal();
    return {};
}

std::error_code DataFolder::Create(const std::filesystem::path& folder) {
    if (folder.empty()) return std::make_error_code(std::errc::invalid_argument);
    // std::filesystem::create_directories would give the parents the umask's permissions;
    // each level is made here so that all of them are owner-only.
    std::filesystem::path path;
    for (const auto& part : folder) {
        path /= part;
        // "/a/b/" comes apart as "/", "a", "b" and an empty part; the root and the empty part need
        // no mkdir.
        if (part.empty() || part == path.root_path()) continue;
        if (::mkdir(path.c_str(), 0700) == 0) continue;
        // Saved first, since stat may overwrite errno.
        int error = errno;
        struct stat info {};
        // stat follows links, so a link to a folder is accepted; anything else in the way is
        // reported as ENOTDIR.
        if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        return std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category());
    }
    return {};
}

}  // namespace engine
