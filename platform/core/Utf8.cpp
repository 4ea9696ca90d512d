/*
 * Recognises UTF-8 sequences from their lead byte and the bytes after it, and shortens texts at
 * sequence boundaries.
 */
#include "platform/core/Utf8.h"

namespace engine::utf8 {

std::size_t SequenceLength(std::string_view text, std::size_t i) {
    // A position past the end reads as 0, which is no continuation byte, so a sequence cut short
    // fails the checks below without bounds tests of its own.
    auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    const unsigned lead = byte(i);
    if (i >= text.size()) return 0;
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned second = byte(i + 1);
        if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
        if (lead == 0xED && second > 0x9F) return 0;  // a UTF-16 surrogate
        return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned second = byte(i + 1);
        if (lead == 0xF0 && second < 0x90) return 0;  // overlong
        if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
        return continuation(i + 1) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

std::string_view Prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] is the first byte dropped. For the bytes 61 C3 A9 and a limit of 2 that is A9, a
    // continuation, so end moves to 1 and only 61 is kept.
    std::size_t end = bytes;
    // Back up over continuation bytes to the start of the sequence that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return text.substr(0, end);
}

}  // namespace engine::utf8
