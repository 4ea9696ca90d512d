// The command line: any arguments (split at NUL bytes) are either options the program
// takes or a bad option, never a crash or an exception; an accepted seed, size or frame
// count is within its bounds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Help and errors are written, but not to the terminal: they are not what is tested.
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static const bool quiet = (std::freopen("/dev/null", "w", stdout), true);
    (void)quiet;
    std::vector<std::string> arguments{"tube-runner"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    if (arguments.size() > 64) return 0;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    app::Options options;
    std::optional<int> exit = app::ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), options, nowhere);
    if (exit) {
        fuzz::Check(*exit == app::EXIT_NORMAL || *exit == app::EXIT_BAD_USAGE, "a stop has a known exit code");
        return 0;
    }
    fuzz::Check(options.frames >= -1, "a frame count is a whole number");
    if (options.width) fuzz::Check(*options.width >= 64 && *options.width <= 16384, "a width is within its bounds");
    if (options.height) fuzz::Check(*options.height >= 64 && *options.height <= 16384, "a height is within its bounds");
    fuzz::Check(!options.contentFolder.empty(), "the content folder is never empty");
    return 0;
}
