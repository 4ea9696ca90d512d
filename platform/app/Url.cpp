/*
 * Sorts addresses by scheme, encodes those that may leave the game, and converts between local
 * paths and file addresses. SchemeOf is the common first step: its result is as long as the scheme
 * in the address, so the checks also use its size as the offset of what follows. FileUrl and
 * PathOfFileUrl undo each other for absolute paths. A refusal is an empty string, false or
 * nullopt.
 */
#include "platform/app/Url.h"

#include <fmt/format.h>

#include <cctype>

namespace engine::url {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPercentTriplet(std::string_view text, std::size_t i) {
    // The bound keeps both digit reads inside the text, so a '%' in the last two places starts no
    // triplet.
    return i + 2 < text.size() && text[i] == '%' && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
}

// RFC 3986's unreserved and general delimiters, and the sub-delimiters that queries use
// and no shell gives a meaning to; "!$'()*;" are left to percent-encoding.
bool PassesAsIs(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':
        case '&': case '=': case '+': case ',':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SchemeOf(std::string_view address) {
    std::size_t colon = address.find(':');
    // The first colon decides: "a/b:c" gets as far as the loop, where '/' ends it with no scheme.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool IsWebAddress(std::string_view address) {
    std::string scheme = SchemeOf(address);
    return (scheme == "http" || scheme == "https") && address.size() > scheme.size() + 3 &&
           address.substr(scheme.size(), 3) == "://";
}

std::optional<std::string> Openable(std::string_view address) {
    std::string scheme = SchemeOf(address);
    if (scheme == "http" || scheme == "https") {
        if (!IsWebAddress(address)) return std::nullopt;
        std::string_view rest = address.substr(scheme.size() + 3);
        if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return std::nullopt;  // no host
    } else if (scheme == "market") {
        // "market:" alone has 7 characters, 6 + 1, and is refused.
        if (address.size() == scheme.size() + 1) return std::nullopt;
    } else {
        return std::nullopt;
    }
    std::string out;
    out.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        if (c < 0x20 || c == 0x7f || c == ' ') return std::nullopt;  // a text, not an address
        // Only the '%' needs the triplet test; its two digits pass by themselves in the next
        // rounds. "%41" stays as it is, while "100%" becomes "100%25".
        if (PassesAsIs(c) || IsPercentTriplet(address, i)) out += static_cast<char>(c);
        else out += fmt::format("%{0:02X}", c);
    }
    return out;
}

std::string FileUrl(const std::filesystem::path& path) {
    std::string out = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') out += static_cast<char>(c);
        else out += fmt::format("%{0:02X}", c);
    }
    return out;
}

std::optional<std::filesystem::path> PathOfFileUrl(std::string_view address) {
    // A scheme of "file" means at least five characters, so substr(4, 3) starts inside the text.
    if (SchemeOf(address) != "file" || address.substr(4, 3) != "://") return std::nullopt;
    std::string_view rest = address.substr(7);
    // "file://localhost/x" names the same file as "file:///x"; any other host is not local.
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (IsPercentTriplet(rest, i)) {
            // "%2F" gives 2 * 16 + 15 = 47, the character '/'.
            path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            return std::nullopt;
        } else {
            path += rest[i];
        }
    }
    // "%00" decodes to a null character, which would cut the path short in system calls.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(path);
}

}  // namespace engine::url
