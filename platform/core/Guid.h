#pragma once
// Guid: new random identifiers (version 4) in the standard 36-character text form,
// lower-case hexadecimal in groups 8-4-4-4-12 joined by hyphens:
// "3f2b8c1e-9a4d-4e6f-b2c7-0d1e5a6b7c8d".
//
// They come from a generator of their own, so seeding the game's Random (to make a run
// repeatable) never makes two identifiers equal.

#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    static std::string NewText();
    // Whether `text` has the 8-4-4-4-12 lower-case hexadecimal form.
    static bool IsText(std::string_view text);
};

}  // namespace engine
