#pragma once
// A whole file read into memory at once: its size asked first, then one read, instead of
// a byte at a time through a stream iterator (a megabyte of sound took five
// milliseconds that way).
//
// Only a regular file is read, and only up to a bound that fits its kind: a device such as
// /dev/zero would be read until memory runs out, and a FIFO would keep the game waiting
// for a writer at its start or its end. Such a file is refused at once with a reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The most a file of each kind may hold.
constexpr std::uint64_t TextFileLimit = 8 * 1024 * 1024;     // JSON files, scripts
constexpr std::uint64_t MediaFileLimit = 256 * 1024 * 1024;  // images, sounds

// The file's bytes, or nothing when it is not a regular file of at most `limit` bytes that
// can be read to its end; `failure`, when given, then says why, in words that follow the
// file's name ("is not a regular file (a FIFO)"). It never waits for a FIFO's writer.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file, std::uint64_t limit,
                                                       std::string* failure = nullptr);

// The file as text; throws ContentError "<file>: <why>" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file, std::uint64_t limit = TextFileLimit);

}  // namespace engine
