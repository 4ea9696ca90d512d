#pragma once
// The real program as a separate process, for tests of what a tester or a CI job sees:
// its exit code, its standard output (the run summary) and error, what it leaves in its
// data folder. Output goes to files, so a chatty program never blocks on a full pipe.
//
//   Program game({"--headless", "--autoplay", "--data-dir", folder}, outputFolder);
//   game.Signal(SIGTERM);
//   ProgramResult result = game.Wait(10.0);
//   EXPECT_EQ(result.exitCode, 0);
//   Summary summary = Summary::Of(result);

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct ProgramResult {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;     // the signal that ended it, or 0
    bool timedOut = false;
    std::string out;
    std::string err;
};

// The run summary: the last line of standard output, its keys and values as text.
struct Summary {
    std::map<std::string, std::string> values;
    bool found = false;

    static Summary Of(const ProgramResult& result);
    int Int(const std::string& key) const;
    std::string Text(const std::string& key) const;
};

class Program {
public:
    // Starts the built tube-runner with `arguments`; its output goes to files in `folder`
    // (which must exist, one folder per program running at a time).
    Program(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
    ~Program();  // kills a program still running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Signal(int signal);
    // Waits for the end, killing the program after `seconds`.
    ProgramResult Wait(double seconds);

    // Runs the program to its end.
    static ProgramResult Run(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             double seconds = 60.0);

private:
    pid_t _pid = -1;
    std::filesystem::path _out, _err;
};

}  // namespace e2e
