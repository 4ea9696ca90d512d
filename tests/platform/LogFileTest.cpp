// The log file (--log-file): every entry one line, appended, readable while the program
// still runs.

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Log;

// Opens a fresh stream each time, so it sees just what has reached the file by then. A newline at
// the end adds no empty last entry, and a file that cannot be opened gives an empty list.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LogFileTest, EachEntryIsOneLineWrittenThroughAtOnceAndAppended) {
    testing_support::TempFolder folder;
    const auto file = folder / "game.log";
    // The temporary stream closes at the end of this statement, so the earlier line is in the file
    // before the log opens it.
    std::ofstream(file) << "an earlier run\n";
    Log::SetFileOutput(file);
    Log::Info("Score: {0}", 12);
    Log::Warning("two\nlines\r\nin one");
    // Read before the file is closed: nothing waits in a buffer.
    std::vector<std::string> lines = LinesOf(file);
    // An empty path lets go of the file. The error logged next must not reach it, so the count
    // below stays at 3.
    Log::SetFileOutput({});
    Log::Error("after the file");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "an earlier run");
    EXPECT_THAT(lines[1], testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} \\[info\\] Score: 12"));
    EXPECT_THAT(lines[2], testing::EndsWith("[warning] two\\nlines\\r\\nin one"));
    EXPECT_EQ(LinesOf(file).size(), 3u) << "nothing is written once the file is let go";
}

TEST(LogFileTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    testing_support::TempFolder folder;
    try {
        Log::SetFileOutput(folder.Path());  // a folder
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(folder.Path().string()));
    }
    // The file output is static state, so it is reset here for the tests that follow.
    Log::SetFileOutput({});
}

}  // namespace
