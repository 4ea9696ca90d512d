#include "ui/VersionNumber.h"

#include <fmt/format.h>

#include <cctype>
#include <locale>
#include <sstream>

#include "platform/core/Errors.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Digits with at most one '.', at least one digit.
bool IsPlainDecimal(std::string_view text) {
    int digits = 0, points = 0;
    for (char c : text) {
        if (IsDigit(c)) ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

}  // namespace

double ReadVersionNumber(std::string_view text) {
    std::string_view number = Trimmed(text);
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    if (!IsPlainDecimal(number)) throw engine::FormatError("\"" + std::string(text) + "\" is not a decimal number");
    // Read in the classic locale, never the user's, which is what makes '.' the separator
    // everywhere. A number too large for a double fails the read.
    double value = 0.0;
    std::istringstream in{std::string(number)};
    in.imbue(std::locale::classic());
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        throw engine::FormatError("\"" + std::string(text) + "\" is not a decimal number");
    return negative ? -value : value;
}

std::string VersionNumberText(double number) { return fmt::format("{}", number); }
