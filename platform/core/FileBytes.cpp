/*
 * Reads a whole regular file through POSIX calls, within a size bound and with a reason in words
 * for each refusal. ReadAll does the work: it opens the file, asks for its kind and size, then
 * reads to the end. ReadFileBytes turns the outcome into an optional and drops whatever a failed
 * read left in the buffer. ReadTextFile turns a failure into a ContentError that begins with the
 * file's name.
 */
#include "platform/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Errors.h"

namespace engine {
namespace {

// Closes the descriptor on every way out of ReadAll; a negative one, from a failed open, is left
// alone. Copying is off because two owners would close it twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor() {
        if (_descriptor >= 0) ::close(_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
    if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
    return "is not a regular file";
}

// A limit of 8388608 gives "8 MiB", one of 1000 gives "1000 bytes".
std::string TooLarge(std::uint64_t limit) {
    constexpr std::uint64_t MiB = 1024 * 1024;
    std::string bound = limit % MiB == 0 ? std::to_string(limit / MiB) + " MiB" : std::to_string(limit) + " bytes";
    return "is larger than " + bound + ", the most a file of its kind may hold";
}

// Always false, so that ReadAll can set the reason and return in one statement.
bool Fails(std::string* failure, std::string why) {
    if (failure) *failure = std::move(why);
    return false;
}

bool ReadAll(const std::filesystem::path& file, std::uint64_t limit, std::vector<std::uint8_t>& bytes, std::string* failure) {
    // Without waiting: a FIFO opened for reading would otherwise wait for a writer.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (in.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Fails(failure, "cannot be read (missing or no access)");
        return Fails(failure, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat info {};
    // Asks the open descriptor and not the path, so kind and size belong to the very file that is
    // read below.
    if (::fstat(in.Get(), &info) != 0) return Fails(failure, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) return Fails(failure, KindOf(info.st_mode));
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) return Fails(failure, TooLarge(limit));
    // One byte past the size, to find a file that grew since it was asked; it is read to
    // its end as it is now, within the bound.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // With a size and limit of 10 the buffer has 11 bytes: filling the eleventh proves the
            // file is over the limit, while 10 bytes and then a read of 0 end the loop normally.
            if (bytes.size() > limit) return Fails(failure, TooLarge(limit));
            bytes.resize(std::min<std::uint64_t>(limit + 1, bytes.size() + 64 * 1024));
        }
        ssize_t got = ::read(in.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fails(failure, std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file, std::uint64_t limit, std::string* failure) {
    std::vector<std::uint8_t> bytes;
    if (!ReadAll(file, limit, bytes, failure)) return std::nullopt;
    return bytes;
}

std::string ReadTextFile(const std::filesystem::path& file, std::uint64_t limit) {
    std::string failure;
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, limit, &failure);
    if (!bytes) throw ContentError(file.string() + ": " + failure);
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
