#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App cli{"Tube Runner: run along the inside of an endless tube, collect coins, dodge obstacles.",
                 "tube-runner"};
    cli.set_version_flag("--version", std::string("tube-runner ") + TUBE_RUNNER_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound (fixed frame time, no input)");
    auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    auto* frameTime = cli.add_option("--frame-time", options.frameTime,
                                     "Seconds of game time per frame: always in headless runs (default 1/60); in a window, "
                                     "given, it replaces the clock (no pacing), so that a run is repeatable")
                          ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--seed", options.seed, "Seed for the random numbers, for a repeatable run");
    options.contentFolder = TUBE_RUNNER_CONTENT_DIR;
    cli.add_option("--content", options.contentFolder, "Folder of the game's content (scenes, resources, settings.json)")
        ->type_name("DIR")
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataFolder,
                   "Folder for the player's stored settings (default: $XDG_DATA_HOME/tube-runner, else ~/.local/share/tube-runner)")
        ->type_name("DIR");
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file (with --frames)")
        ->type_name("FILE")
        ->needs(frames);
    cli.add_option("--script", options.script,
                   "Play scripted input from FILE, one event a line: FRAME click NAME, FRAME tap X Y, FRAME drag DX, "
                   "FRAME key NAME down|up; # starts a comment")
        ->type_name("FILE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    options.frameTimeGiven = frameTime->count() > 0;
    return std::nullopt;
}

}  // namespace app
