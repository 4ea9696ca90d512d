/*
 * Declares the program's options with CLI11, checks their values and fills an Options with them.
 * CLI11 writes the values straight into the struct while it parses; the choice of fullscreen or
 * window, and whether a frame time was given, are settled once parsing is over. An empty result
 * lets the program go on, and an exit code ends it. The message about a bad option passes through
 * OneLine and then ForTerminal, so that whatever the user typed ends up as a single line of
 * limited length.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/render/SafeArea.h"

namespace app {

// Goes from the running program's real path two folders up, so /usr/bin/tube-runner gives
// /usr/share/tube-runner. That folder counts only when build.json is in it; if the link cannot be
// read or the file is absent, the folder fixed at build time is the answer.
std::string DefaultContentFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = program.parent_path().parent_path() / "share" / "tube-runner";
        if (std::filesystem::is_regular_file(installed / "build.json", error)) return installed.string();
    }
    return TUBE_RUNNER_CONTENT_DIR;
}

// The limit is applied to the escaped text, as escaping can make it longer, so the size named in
// the message counts escaped bytes and not those of the argument.
std::string ForTerminal(std::string_view text) {
    constexpr std::size_t Limit = 2000;
    std::string shown = engine::Log::Printable(text);
    if (shown.size() <= Limit) return shown;
    return std::string(engine::utf8::Prefix(shown, Limit)) + "… (cut: " + std::to_string(shown.size()) + " bytes in all)";
}

namespace {

// Line breaks become spaces here because ForTerminal would escape them as control characters; a
// break at the end of the text then goes with the trailing spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A whole number from 0 to 2^64-1, digits only (no sign, no exponent), said so when it is not.
CLI::Validator Seed() {
    // By CLI11's convention an empty answer accepts the text and any other is the error message.
    // The empty second argument adds no description of the check to the help.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            auto [last, error] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use, so "12x" and "1e3" leave last
            // short of the end, and 18446744073709551616, one above the largest value, comes back
            // as out of range.
            if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || error != std::errc() || last != end)
                return "\"" + text + "\" is not a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
            return {};
        },
        "");
}

// A folder's name, which is not empty (an empty one would quietly mean the default).
CLI::Validator FolderName() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "an empty text is not a folder" : ""; }, "");
}

// A whole number in [lowest, highest], said so when it is not.
CLI::Validator WholeNumber(long long lowest, long long highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [last, error] = std::from_chars(text.data(), end, value);
            // The text is read as long long, so 2147483648 for --frames is a number beyond the
            // range and not an overflow of int. With a lowest value of 0, -1 is refused too:
            // running until quit can only be had by leaving --frames out.
            if (error != std::errc() || last != end || value < lowest || value > highest)
                return "\"" + text + "\" is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
            return {};
        },
        "");
}

// A number of seconds in (0, highest].
CLI::Validator Seconds(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            // strtod: the browser's library has no from_chars for doubles.
            char* end = nullptr;
            // strtod reports a value out of range through errno and does not reset it on success,
            // so an old error would refuse a good number.
            errno = 0;
            // strtod would skip leading blanks and take " 0.5". Such a text is not handed to it:
            // end stays null, and the check below refuses it.
            const double value = text.empty() || std::isspace(static_cast<unsigned char>(text.front()))
                                     ? std::nan("")
                                     : std::strtod(text.c_str(), &end);
            // Both bounds are allowed. The range test is negated because these comparisons are
            // false for NaN: the word nan, which strtod reads as a number, is refused this way,
            // while "0.5s" fails on the end pointer.
            if (errno != 0 || end != text.c_str() + text.size() || !(value >= lowest && value <= highest))
                return "\"" + text + "\" is not a number of seconds from " + fmt::format("{}", lowest) + " to " +
                       fmt::format("{}", highest);
            return {};
        },
        "");
}

}  // namespace

// The options are bound to the caller's struct by reference, so after an error it may be partly
// filled and should not be used.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options, std::FILE* errors) {
    CLI::App cli{"Tube Runner: run along the inside of an endless tube, collect coins, dodge obstacles.",
                 "tube-runner"};
    cli.set_version_flag("--version", std::string("tube-runner ") + TUBE_RUNNER_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound (fixed frame time, no input)");
    auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")->check(WholeNumber(0, std::numeric_limits<int>::max()))->type_name("N");
    auto* frameTime = cli.add_option("--frame-time", options.frameTime,
                                     "Seconds of game time per frame: always in headless runs (default 1/60); in a window, "
                                     "given, it replaces the clock (no pacing), so that a run is repeatable")
                          ->check(Seconds(0.0001, 1.0))
                          ->type_name("S");
    cli.add_option("--width", options.width, "Window width in pixels (default: as the window was left, else 540)")
        ->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height in pixels (default: as the window was left, else 960)")
        ->check(CLI::Range(64, 16384));
    // Plain flags first: Options::fullscreen has three states, and it must stay empty when neither
    // flag is given so that the window's stored choice applies.
    bool fullscreen = false, windowed = false;
    auto* fullscreenFlag =
        cli.add_flag("--fullscreen", fullscreen, "Start in fullscreen (default: as the game was left; F11 switches)");
    cli.add_flag("--windowed", windowed, "Start in a window")->excludes(fullscreenFlag);
    cli.add_option("--seed", options.seed, "Seed for the random numbers, for a repeatable run")->check(Seed())->type_name("N");
    options.contentFolder = DefaultContentFolder();
    cli.add_option("--content", options.contentFolder,
                   "Folder of the game's content: scenes, resources, settings.json (default: share/tube-runner beside the "
                   "installed program, else the content folder of the source tree)")
        ->check(FolderName())
        ->type_name("DIR");
    cli.add_option("--data-dir", options.dataFolder,
                   "Folder for the player's stored settings (default: $XDG_DATA_HOME/tube-runner, else ~/.local/share/tube-runner)")
        ->check(FolderName())
        ->type_name("DIR");
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file (with --frames)")
        ->type_name("FILE")
        ->needs(frames);
    cli.add_option("--scene", options.scene,
                   "Start in this scene of the build (Main, Tutorial) instead of the first; the loader's singletons are "
                   "made all the same")
        ->type_name("NAME");
    cli.add_option("--script", options.script,
                   "Play scripted input from FILE, one event a line: FRAME click NAME, FRAME tap X Y, FRAME drag DX, "
                   "FRAME key NAME down|up, FRAME capture FILE; # starts a comment. A bad line stops the program "
                   "(exit code 2) before the first frame")
        ->type_name("FILE");
    auto* autoplay = cli.add_flag("--autoplay", options.autoplay,
                 "The bot plays: it presses play, steers around the obstacles ahead through the coins that are safe, "
                 "continues while a rewarded video is ready and continues are left, and restarts from the game-over screen");
    cli.add_option("--autoplay-reaction", options.autoplayReaction,
                   "With --autoplay: the bot plays as a person would see the tube, reading it only up to where the "
                   "fog begins, and S seconds late (the game's difficulty figures use 0.25)")
        ->check(Seconds(0.0, 2.0))
        ->needs(autoplay)
        ->type_name("S");
    cli.add_option("--log-file", options.logFile,
                   "Also write the log to FILE (appended, one line an entry, each written through at once)")
        ->type_name("FILE");
    cli.add_option("--progress", options.progress,
                   "Print a progress line (score, coins, lives, frames per second) every S seconds of game time")
        ->check(Seconds(0.001, 86400.0))
        ->type_name("S");
    cli.add_option("--safe-area", options.safeArea,
                   "Lay the UI out as on a screen whose edges a notch or rounded corners cover: the top, right, bottom and "
                   "left insets in pixels, such as 132,0,63,0 (the background still fills the screen)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return engine::SafeArea::Parse(text) ? std::string()
                                                     : std::string("needs four numbers of pixels, T,R,B,L, such as 132,0,63,0");
            },
            ""))
        ->type_name("T,R,B,L");
    cli.footer("At the end the program prints a one-line JSON summary of the run on standard output. Exit codes: 0 a "
               "normal end (also after SIGINT, SIGTERM or SIGHUP), 1 a content error, no window or a data folder that another copy of "
               "the game is playing on, 2 bad options or a bad script.");
    // Success, thrown for --help and --version, derives from ParseError, so it must be caught
    // first; otherwise a request for help would end as bad usage. cli.exit prints the text and
    // returns 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        return cli.exit(helpOrVersion);
    } catch (const CLI::ParseError& error) {
        std::fprintf(errors, "tube-runner: %s (--help lists the options)\n", ForTerminal(OneLine(error.what())).c_str());
        return EXIT_BAD_USAGE;
    }
    // Asked of the option itself, as a given value may equal the default of 1/60 s.
    options.frameTimeGiven = frameTime->count() > 0;
    if (fullscreen) options.fullscreen = true;
    if (windowed) options.fullscreen = false;
    return std::nullopt;
}

}  // namespace app
