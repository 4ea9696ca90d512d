// Key names as scripts and settings write them.

#include <gtest/gtest.h>

#include "platform/input/KeyNames.h"

namespace {

using engine::Key;

// Reads key names in mixed case, then turns each key back into a name that must read as the same
// key.
TEST(KeyNamesTest, NamesReadWithoutRegardToCaseAndWriteBackTheSame) {
    struct Case {
        const char* name;
        Key key;
    };
    for (Case c : {Case{"A", Key::A}, Case{"z", Key::Z}, Case{"0", Key::Digit0}, Case{"9", Key::Digit9},
                   Case{"Left", Key::Left}, Case{"right", Key::Right}, Case{"ESCAPE", Key::Escape}, Case{"Space", Key::Space},
                   Case{"Enter", Key::Enter}, Case{"Pause", Key::Pause}, Case{"F1", Key::F1}, Case{"f9", Key::F9},
                   Case{"F12", Key::F12}}) {
        // Stops at a name that was not read, since the next line needs its key.
        ASSERT_EQ(engine::KeyFromName(c.name), c.key) << c.name;
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(c.key)), c.key) << c.name;
    }
    // Neither abbreviations nor function keys outside F1 to F12 are accepted.
    for (const char* bad : {"", "Esc", "F0", "F13", "AA", "left arrow", "-"}) EXPECT_FALSE(engine::KeyFromName(bad)) << bad;
}

}  // namespace
