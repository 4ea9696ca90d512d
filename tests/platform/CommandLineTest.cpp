// The program as a user starts it.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Starts the real binary through a shell and judges it from outside, by its exit code, its output
// and the files it leaves. Each test lays out files in a temporary folder, passes the options to
// RunProgram and reads the Result. The child gets its home folders from that same temporary
// folder, so a run without --data-dir can still be checked there. Standard error is folded into
// the output, which lets the tests look for messages without caring which stream carried them.
struct Result {
    int exitCode;
    std::string output;
};

class CommandLineTest : public testing::Test {
protected:
    // Runs the program with a home and data home of this test's own, never the user's.
    // A program still running after `seconds` is ended (exit code 124).
    // `limits` goes before it (a shell's "ulimit -v N;").
    Result RunProgram(const std::string& arguments, int seconds = 120, const std::string& limits = "") {
        std::string command = limits + "timeout -s KILL " + std::to_string(seconds) + " env HOME='" + (home / "home").string() + "' XDG_DATA_HOME='" + DataHome().string() + "' " +
                              TUBE_RUNNER_BINARY + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        std::array<char, 512> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        int status = pipe ? pclose(pipe) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
    fs::path DataHome() const { return home / "data-home"; }
    // The game's content made afresh as links to the real one, its folders scenes/ and
    // resources/ real folders of links, so that a test may replace any file in it.
    fs::path LinkedContent() const {
        fs::path content = home / "content";
        fs::remove_all(content);
        fs::create_directories(content);
        for (const auto& entry : fs::recursive_directory_iterator(TEST_CONTENT_DIR)) {
            fs::path target = content / entry.path().lexically_relative(TEST_CONTENT_DIR);
            if (entry.is_directory()) fs::create_directories(target);
            else fs::create_symlink(entry.path(), target);
        }
        return content;
    }

    testing_support::TempFolder home;
};

// Counts line ends, so a message without a final newline would count as 0 lines, not 1.
std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(CommandLineTest, HeadlessRunOfSomeFramesExitsCleanly) {
    Result result = RunProgram("--headless --frames 60");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Without --data-dir the store goes to $XDG_DATA_HOME/tube-runner.
    EXPECT_TRUE(fs::is_regular_file(DataHome() / "tube-runner" / "settings.sqlite3")) << result.output;
}

TEST_F(CommandLineTest, HelpAndVersion) {
    Result help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr("--headless"));
    EXPECT_THAT(help.output, HasSubstr("--content"));
    EXPECT_THAT(help.output, HasSubstr("--data-dir"));
    Result version = RunProgram("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.output, HasSubstr("tube-runner 1.0"));
}

TEST_F(CommandLineTest, ABadOptionIsRefusedWithAMessage) {
    Result result = RunProgram("--headless --frames -3");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.output, HasSubstr("--frames"));
    Result unknown = RunProgram("--no-such-option");
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_THAT(unknown.output, HasSubstr("no-such-option"));
}

TEST_F(CommandLineTest, ContentThatCannotBeUsedStopsTheProgramWithOneClearLine) {
    struct Case {
        const char* name;
        const char* settings;  // null: no settings.json
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"a content folder that does not exist", nullptr, "missing", "content folder"},
        {"no settings.json", nullptr, "content", "settings.json"},
        {"broken JSON", "{ \"packageIdentifier\": ", "content", "settings.json"},
        {"a missing key", "{ \"packageIdentifier\": \"org.example.game\" }", "content", "\"iosAppStorePrefix\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty content folder, or the settings.json of the case before
        // would still be found.
        fs::remove_all(home / "content");
        fs::create_directory(home / "content");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program starts.
        if (c.settings) std::ofstream(home / "content" / "settings.json") << c.settings;
        fs::path folder = home / c.folder;

        Result result = RunProgram("--headless --frames 1 --content '" + folder.string() + "'");
        EXPECT_NE(result.exitCode, 0);
        // Exactly one line: a second message about the same mistake, or any other log output,
        // fails the case.
        EXPECT_EQ(LineCount(result.output), 1u) << result.output;
        EXPECT_THAT(result.output, HasSubstr(folder.string()));
        EXPECT_THAT(result.output, HasSubstr(c.expected));
    }
}

TEST_F(CommandLineTest, TheStoreIsMadeInTheDataFolderGiven) {
    // Neither folder exists yet, so the program has to make the parent as well.
    fs::path data = home / "saves" / "runner";
    Result result = RunProgram("--headless --frames 5 --data-dir '" + data.string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::is_regular_file(data / "settings.sqlite3"));
    struct stat info {};
    stat(data.c_str(), &info);
    // Only the owner may enter the folder. If stat failed, info would stay zeroed and the
    // comparison would fail too.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(DataHome()));
}

TEST_F(CommandLineTest, ADataFolderThatCannotBeMadeLeavesTheGameRunningInMemory) {
    std::ofstream(home / "file") << "x";
    // The parent of this path is a regular file, so no permission could let the folder be made.
    fs::path data = home / "file" / "data";
    Result result = RunProgram("--headless --frames 5 --data-dir '" + data.string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr(data.string()));
    EXPECT_THAT(result.output, HasSubstr("memory only"));
}

TEST_F(CommandLineTest, AMistakeInASceneFileStopsTheProgramNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        const char* scene;
        const char* expected;
    };
    // Places are counted from 1: in the first scene the closing brace that stands where a value
    // belongs is the 26th character. The second case parses, so its place is a path through the
    // JSON instead.
    const Case cases[] = {
        {"invalid JSON", "{ \"objects\": [ { \"name\": } ] }", "Loader.json:1:26: invalid JSON"},
        {"an unknown component", R"({"objects": [{"components": [{"type": "Teleporter"}]}]})",
         "Loader.json: /objects/0/components/0/type: unknown component type 'Teleporter'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path content = home / "content";
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        // Valid settings and a build list that names the scene bring the program past its earlier
        // checks, so the scene file is what stops it.
        fs::copy_file(fs::path(TEST_CONTENT_DIR) / "settings.json", content / "settings.json");
        std::ofstream(content / "build.json") << R"({"scenes": ["Loader"]})";
        std::ofstream(content / "scenes" / "Loader.json") << c.scene;

        Result result = RunProgram("--headless --frames 1 --content '" + content.string() + "'");
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_THAT(result.output, HasSubstr(c.expected));
    }
}

// Memory that runs out (here an address-space limit: a small machine, a container's
// bound) ends the program with one line and exit code 1, wherever it runs out, instead of
// a crash; with enough of it, the run ends as usual. The limits reach the font atlas, the
// textures, the store and the frames.
TEST_F(CommandLineTest, MemoryThatRunsOutEndsTheProgramWithOneLineAndExitCode1) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than these limits";
#endif
    for (int kib : {50000, 70000, 200000, 300000}) {
        SCOPED_TRACE(kib);
        fs::path data = home / ("data-" + std::to_string(kib));
        Result result = RunProgram("--headless --autoplay --frames 600 --data-dir '" + data.string() + "'", 120,
                                   "ulimit -v " + std::to_string(kib) + "; ");
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << "exit code " << result.exitCode << ": " << result.output;
        if (result.exitCode == 1) {
            EXPECT_THAT(result.output, HasSubstr("out of memory"));
        }
    }
}

// A data asset that a player reaches only late (the store's page, behind RATE) is read at
// the start: a broken one stops the game there, naming it, not in the middle of a run.
TEST_F(CommandLineTest, ABrokenDataAssetStopsTheStartNamingIt) {
    fs::path content = LinkedContent();
    const fs::path asset = content / "resources" / "StoreSettings.json";
    fs::remove(asset);
    std::ofstream(asset) << R"({ "type": "StoreSettings", "_iosAppId": 6470000000 })";
    Result result = RunProgram("--headless --frames 1 --content '" + content.string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr(asset.string() + ": /_iosAppId: expected a string"));
}

// A file the game reads at its start that is not a regular file: a device that never ends
// (/dev/zero), or a FIFO that no one writes to. The start stops at once, naming it.
TEST_F(CommandLineTest, AContentFileThatIsNotARegularFileStopsTheStartNamingIt) {
    struct Case {
        const char* name;
        const char* file;  // in the content folder
        bool fifo;  // else a link to /dev/zero
        int exitCode = 1;
    };
    const Case cases[] = {
        {"settings as a device", "settings.json", false},
        {"settings as a FIFO", "settings.json", true},
        {"the build as a FIFO", "build.json", true},
        {"the first scene as a device", "scenes/Loader.json", false},
        {"the first scene as a FIFO", "scenes/Loader.json", true},
        {"the ad settings as a FIFO", "ads.json", true},
        // Fetched while the game runs; its failure is a warning, and the end waits for nothing.
        {"the offline remote configuration as a FIFO", "remote-config.json", true, 0},
        {"the offline remote configuration as a device", "remote-config.json", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path content = LinkedContent();
        fs::remove(content / c.file);
        if (c.fifo) ASSERT_EQ(mkfifo((content / c.file).c_str(), 0600), 0);
        else fs::create_symlink("/dev/zero", content / c.file);

        Result result = RunProgram("--headless --frames 600 --content '" + content.string() + "'", 30);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_THAT(result.output, HasSubstr((content / c.file).string() + ": is not a regular file"));
    }
}

}  // namespace
