#pragma once
// UTF-8 checks for texts that leave the game (JSON files, the log).

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

// The length in bytes of the valid UTF-8 sequence that starts at text[i] (1 to 4), or 0
// when none does: a stray continuation byte, an overlong form, a UTF-16 surrogate, a code
// point past U+10FFFF, or a sequence cut short.
std::size_t SequenceLength(std::string_view text, std::size_t i);

// The longest prefix of `text` of at most `bytes` bytes that cuts no sequence in two.
std::string_view Prefix(std::string_view text, std::size_t bytes);

}  // namespace engine::utf8
