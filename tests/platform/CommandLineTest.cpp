// The program as a user starts it.

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result RunProgram(const std::string& arguments) {
    std::string command = std::string(TUBE_RUNNER_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLineTest, HeadlessRunOfSomeFramesExitsCleanly) {
    Result result = RunProgram("--headless --frames 60");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(CommandLineTest, HelpAndVersion) {
    Result help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, testing::HasSubstr("--headless"));
    Result version = RunProgram("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.output, testing::HasSubstr("tube-runner 1.0"));
}

TEST(CommandLineTest, ABadOptionIsRefusedWithAMessage) {
    Result result = RunProgram("--headless --frames -3");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.output, testing::HasSubstr("--frames"));
    Result unknown = RunProgram("--no-such-option");
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_THAT(unknown.output, testing::HasSubstr("no-such-option"));
}

}  // namespace
