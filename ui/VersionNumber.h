#pragma once
// Version texts read as decimal numbers, as the store publishes them ("1.3"): '.' is the
// separator whatever the locale, and the number is what counts ("1.10" reads as 1.1,
// which is less than 1.9).

#include <string>
#include <string_view>

// The number of `text`: an optional sign, digits with at most one '.', and spaces around
// it allowed. Throws FormatError for anything else ("", "1.2.3", "v1", "1,3").
double ReadVersionNumber(std::string_view text);

// The number in its shortest exact form: 1.1 as "1.1", 2.0 as "2".
std::string VersionNumberText(double number);
