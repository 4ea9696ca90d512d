#include "ui/VersionNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/Errors.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void NotAVersion(std::string_view text) {
    throw engine::FormatError("\"" + std::string(text) + "\" is not a version number (whole numbers joined by dots)");
}

}  // namespace

VersionNumber VersionNumber::Read(std::string_view text) {
    VersionNumber version;
    std::string_view rest = Trimmed(text);
    for (;;) {
        const std::size_t end = std::min(rest.find('.'), rest.size());
        const std::string_view part = rest.substr(0, end);
        if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit)) NotAVersion(text);
        int value = 0;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || stop != part.data() + part.size()) NotAVersion(text);
        version._parts.push_back(value);
        if (end == rest.size()) return version;
        rest.remove_prefix(end + 1);
    }
}

std::string VersionNumber::Text() const { return fmt::format("{}", fmt::join(_parts, ".")); }

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    const std::size_t count = std::max(_parts.size(), other._parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int mine = i < _parts.size() ? _parts[i] : 0;
        const int theirs = i < other._parts.size() ? other._parts[i] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}
