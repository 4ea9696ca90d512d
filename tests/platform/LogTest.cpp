// The log shows texts from files and the network safely: one message is one line with no
// control character in it, and a long value is cut.

#include <gmock/gmock.h>

#include <string>

#include "platform/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Console output is off during a test and the records start empty, so Last() reads what the test
// itself logged. Last() needs at least one record, so log something before calling it.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleOutput(false);
        Log::ClearRecords();
    }
    void TearDown() override { Log::SetConsoleOutput(true); }
    static const std::string& Last() { return Log::Records().back().text; }
};

TEST_F(LogTest, ControlCharactersAndBytesThatAreNotUtf8AreEscaped) {
    struct Case {
        const char* name;
        std::string value;
        const char* shown;
    };
    const Case cases[] = {
        {"a title change", "1.3\x1b]0;pwned\x07", "1.3\\x1b]0;pwned\\x07"},
        {"a colour change", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a new line that forges a log line", "1.3\n[error] forged", "1.3\\n[error] forged"},
        {"a carriage return and a tab", "a\rb\tc", "a\\rb\\tc"},
        {"DEL and NUL", std::string("a\x7f" "b\0c", 5), "a\\x7fb\\x00c"},
        {"a control sequence introducer in UTF-8", "\xc2\x9b" "31m", "\\u009b31m"},
        {"a lone byte that is not UTF-8", "\x9b" "31m", "\\x9b31m"},
        {"text in other scripts stays", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Warning("Remote value: {0}", c.value);
        EXPECT_EQ(Last(), std::string("Remote value: ") + c.shown);
        Log::Write(LogLevel::Error, c.value);  // already formatted messages too
        EXPECT_EQ(Last(), c.shown);
    }
}

TEST_F(LogTest, ALongValueIsCutAndSaysHowLongItWas) {
    // The note gives the length before the cut. The text after the placeholder survives, because
    // the limit applies to the value and not to the line.
    const std::string version(60000, '9');
    Log::Info("Store version {0} is newer than {1}", version, "1.0");
    EXPECT_EQ(Last(), "Store version " + std::string(Log::ValueLimit, '9') + "… (60000 bytes in all) is newer than 1.0");

    // A cut never splits a character in two.
    std::string euros;
    for (int i = 0; i < 400; ++i) euros += "\xe2\x82\xac";  // 3 bytes each
    Log::Info("{0}", euros);
    // Integer division rounds the limit down to whole 3-byte characters; a limit of 500 would keep
    // 498 bytes.
    EXPECT_EQ(Last(), euros.substr(0, Log::ValueLimit / 3 * 3) + "… (1200 bytes in all)");

    const std::string shortText(Log::ValueLimit, 'x');
    Log::Info("{0}", shortText);
    EXPECT_EQ(Last(), shortText);  // up to the limit, nothing is cut

    // A message passed in whole has its own limit. The 100 bytes of slack leave room for the note
    // about the cut.
    Log::Write(LogLevel::Info, std::string(100000, 'm'));
    EXPECT_LT(Last().size(), Log::MessageLimit + 100);
    EXPECT_THAT(Last(), testing::EndsWith("(cut: 100000 bytes in all)"));
}

TEST_F(LogTest, NumbersAndOtherValuesAreFormattedAsBefore) {
    Log::Info("Current Width:{0} {1} {2}", 1080, 0.5, 'c');
    EXPECT_EQ(Last(), "Current Width:1080 0.5 c");
}

}  // namespace

namespace {

// An error raised every frame is said once, then only as a count after 10, 100, 1000...
// repeats, and the rest of the count when another message comes.
TEST_F(LogTest, AMessageRepeatedEveryFrameIsSaidOnceWithACount) {
    for (int frame = 0; frame < 1005; ++frame) Log::Error("CycleTile.Update: the reference is empty");
    Log::Info("the run ends");
    std::vector<std::string> texts;
    for (const auto& record : Log::Records()) texts.push_back(record.text);
    EXPECT_THAT(texts, testing::ElementsAre("CycleTile.Update: the reference is empty",
                                            "(said 10 more times: CycleTile.Update: the reference is empty)",
                                            "(said 90 more times: CycleTile.Update: the reference is empty)",
                                            "(said 900 more times: CycleTile.Update: the reference is empty)",
                                            "(said 4 more times: CycleTile.Update: the reference is empty)", "the run ends"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 5u);
    Log::Error("CycleTile.Update: the reference is empty");  // after another message, said again
    EXPECT_EQ(Log::Records().size(), 7u);
    EXPECT_EQ(Last(), "CycleTile.Update: the reference is empty");
}

}  // namespace
