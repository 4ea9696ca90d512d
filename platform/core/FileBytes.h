#pragma once
// A whole file read into memory at once: its size asked first, then one read, instead of
// a byte at a time through a stream iterator (a megabyte of sound took five
// milliseconds that way).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
