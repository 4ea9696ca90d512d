#pragma once
// Version texts as the store publishes them: whole numbers joined by dots ("1.3",
// "1.10", "2.0.1"), compared part by part as numbers, so 1.10 is newer than 1.9 and
// 1.2.3 newer than 1.2; missing parts count as 0, so 1.2 and 1.2.0 are the same version.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

class VersionNumber {
public:
    // The version of `text`: whole numbers of digits joined by single dots, with spaces
    // around it allowed. Throws FormatError for anything else ("", "v1.2", "1,3", "1.",
    // ".5", "1..2", "-1", a part too large for an int).
    static VersionNumber Read(std::string_view text);

    // The parts as read, joined by dots ("01.2" reads as "1.2").
    std::string Text() const;

    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const { return (*this <=> other) == 0; }

private:
    std::vector<int> _parts;
};
