// The program on the window backend, as a user starts it: it draws (here offscreen), and
// without any way to draw it says so in one line and stops.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/render/Texture.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

// Runs the built program through a shell, as a user would, and judges it by its exit code and the
// text it prints. RunProgram gathers both into a Result, and the tests differ only in the
// environment and arguments they pass. One expects a picture file of the requested size, the other
// a clean refusal.
struct Result {
    int exitCode;
    std::string output;
};

Result RunProgram(const std::string& environment, const std::string& arguments) {
    // The environment text goes to env unquoted, so it can unset variables with -u as well as set
    // them. Standard error joins standard output, so error messages are captured too.
    std::string command = "env " + environment + " " + TUBE_RUNNER_BINARY + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    // pclose returns a wait status, not an exit code. A failed popen leaves -1, which does not
    // count as a normal exit and so stays -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(WindowProgramTest, AWindowRunDrawsFramesAndSavesTheLastOne) {
    testing_support::TempFolder folder;
    auto shot = folder / "last.png";
    Result result = RunProgram("SDL_VIDEODRIVER=offscreen", "--frames 3 --width 200 --height 300 --data-dir '" +
                                                         (folder / "data").string() + "' --screenshot '" + shot.string() + "'");
    // Only this exact refusal skips the test; a different failure falls through to the exit code
    // assertion.
    if (result.exitCode == 1 && result.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "No OpenGL context can be made here: " << result.output;
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Drawing with"));
    auto image = engine::Texture::FromPngFile(shot.string());
    EXPECT_EQ(image->Width(), 200);
    EXPECT_EQ(image->Height(), 300);
}

TEST(WindowProgramTest, WithNoDisplayAndNoOffscreenDrawingItStopsWithOneLine) {
    testing_support::TempFolder folder;
    // No X display and no EGL driver to draw offscreen with.
    Result result = RunProgram("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent",
                        "--frames 1 --data-dir '" + (folder / "data").string() + "'");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.output, HasSubstr("tube-runner: cannot open a window: "));
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
}

}  // namespace
