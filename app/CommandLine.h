#pragma once
// The program's command line.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;                 // -1: run until quit
    double frameTime = 1.0 / 60.0;   // headless frame time, seconds
    bool frameTimeGiven = false;     // --frame-time was given: windows run on it too
    // Given on the command line, or empty: then the window's stored size (or 540 x 960).
    std::optional<int> width;
    std::optional<int> height;
    std::optional<bool> fullscreen;  // --fullscreen (true) or --windowed (false)
    std::optional<std::uint64_t> seed;
    std::string contentFolder;       // DefaultContentFolder() unless given
    std::string dataFolder;          // empty: the desktop's default (see engine::DataFolder)
    std::string screenshot;          // a PNG of the last frame of a --frames run, if given
    std::string script;              // a file of scripted input (app/InputScript.h), if given
    std::string scene;               // the scene of the build to start in, if not the first
    bool autoplay = false;           // the bot plays (bot/AutoPlayer.h)
    std::optional<double> autoplayReaction;  // the bot plays with a person's sight and this reaction time
    std::string logFile;             // the log also goes to this file, if given
    double progress = 0.0;           // seconds of game time between progress lines; 0: none
    // Simulated unsafe edges of the screen, "T,R,B,L" in pixels (engine::SafeArea), if given.
    std::string safeArea;
};

// Exit codes: a normal end (also after SIGINT, SIGTERM or SIGHUP); a content error, a window that
// cannot be opened or a data folder that another copy of the game is playing on; bad
// options or a bad script.
constexpr int EXIT_NORMAL = 0;
constexpr int EXIT_CONTENT_ERROR = 1;
constexpr int EXIT_BAD_USAGE = 2;

// The installed content beside the program (<prefix>/share/tube-runner next to
// <prefix>/bin/tube-runner) when there is one, else the content folder of the source tree
// the program was built from. So the same program runs from its build and installed.
std::string DefaultContentFolder();

// `text` as one line of the terminal may show it: control characters escaped as the log
// escapes them, and cut when it is long (a value given may be megabytes).
std::string ForTerminal(std::string_view text);

// Parses the command line. Returns an exit code when the program should stop at once:
// EXIT_NORMAL after --help or --version, EXIT_BAD_USAGE after a bad option, whose message
// has been printed on one line of `errors` (standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options, std::FILE* errors = stderr);

}  // namespace app
