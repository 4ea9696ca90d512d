#include "platform/core/FileBytes.h"

#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::vector<std::uint8_t> bytes(error ? 0 : static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
    // A file that grew since its size was asked is read to its end as it is now.
    for (std::uint8_t chunk[16 * 1024];;) {
        const std::size_t read = std::fread(chunk, 1, sizeof chunk, in.get());
        bytes.insert(bytes.end(), chunk, chunk + read);
        if (read < sizeof chunk) break;
    }
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

}  // namespace engine
