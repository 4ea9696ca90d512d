// Every scene of the build, started by the real program as a user starts it, headless and
// in a window on SDL's offscreen driver, runs for five seconds without a single warning or
// error in its log; the one warning allowed is that this machine has no sound device.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string output;
};

Result RunProgram(const std::string& environment, const std::string& arguments) {
    std::string command = "env " + environment + " " + TUBE_RUNNER_BINARY + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result result;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The log lines that are warnings or errors, but for a missing sound device.
std::vector<std::string> Complaints(const std::string& output) {
    std::vector<std::string> complaints;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const bool complaint = line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0;
        if (complaint && line.find("no sound device") == std::string::npos) complaints.push_back(line);
    }
    return complaints;
}

struct Start {
    const char* scene;
    bool window;
};

class SceneStartTest : public testing::TestWithParam<Start> {};

TEST_P(SceneStartTest, RunsWithoutAWarning) {
    testing_support::TempFolder folder;
    const Start start = GetParam();
    std::string arguments = std::string("--frames 300 --frame-time 0.0166667 --seed 7 --scene ") + start.scene + " --data-dir '" +
                            (folder / "data").string() + "'";
    Result result = start.window ? RunProgram("SDL_VIDEODRIVER=offscreen", arguments)
                                 : RunProgram("", "--headless " + arguments);
    if (start.window && result.exitCode == 1 && result.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "No OpenGL context can be made here: " << result.output;
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(Complaints(result.output), testing::IsEmpty()) << result.output;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneStartTest,
                         testing::Values(Start{"Loader", false}, Start{"Main", false}, Start{"Tutorial", false},
                                         Start{"Loader", true}, Start{"Main", true}, Start{"Tutorial", true}),
                         [](const testing::TestParamInfo<Start>& info) {
                             return std::string(info.param.scene) + (info.param.window ? "InAWindow" : "Headless");
                         });

}  // namespace
