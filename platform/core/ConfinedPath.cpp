/*
 * Checks relative paths by their text alone, then writes a file by walking such a path one folder
 * at a time. The text check rules out climbing with "..", and the walk opens each name relative to
 * the descriptor of the folder before it, refusing symbolic links, which the text cannot reveal.
 * Failures come back as text rather than as exceptions.
 */
#include "platform/core/ConfinedPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::paths {

bool IsConfined(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be taken for control characters.
    for (char c : path)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty part comes from a doubled or a trailing slash: "a/b/" yields "a", "b" and "",
        // and is refused.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

namespace {

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Takes ownership of `fd`. In the folder walk the new descriptor has been opened through the
    // old one before this closes the old one.
    Descriptor& operator=(int fd) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
        return *this;
    }
    int Get() const { return _fd; }

private:
    int _fd;
};

// ELOOP is what opening the file with O_NOFOLLOW gives when its name is a symbolic link.
std::string Reason(int error) { return error == ELOOP ? "a symbolic link is in the way" : std::strerror(error); }

}  // namespace

std::string WriteInside(const std::filesystem::path& folder, std::string_view relativePath,
                        const std::vector<std::uint8_t>& bytes) {
    if (!IsConfined(relativePath)) return "the name is not a path inside the folder (relative, without '..')";
    // No O_NOFOLLOW here: the folder is the caller's choice and may itself be a link.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) return Reason(errno);
    // Each folder on the way is opened from the one before it, never through a link.
    std::size_t start = 0;
    for (std::size_t slash = relativePath.find('/'); slash != std::string_view::npos; slash = relativePath.find('/', start)) {
        std::string part(relativePath.substr(start, slash - start));
        // Folders are not created: a missing one ends the write with an error.
        directory = ::openat(directory.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (directory.Get() < 0) return Reason(errno);
        start = slash + 1;
    }
    std::string name(relativePath.substr(start));
    Descriptor file(::openat(directory.Get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Reason(errno);
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the rest is offered again; an interrupted call is
    // repeated with nothing advanced. Empty `bytes` skip the loop and leave an empty file.
    while (left > 0) {
        ssize_t written = ::write(file.Get(), data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Reason(errno);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace engine::paths
