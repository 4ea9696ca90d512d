/*
 * Runs the built game as a child process and reads back how it ended. The constructor spawns it
 * with its output sent to files; Wait polls until it exits or the time is up, reaps it and then
 * reads those files into a ProgramResult, from whose last output line Summary::Of takes the keys
 * and values. The process id is the shared state: above 0 it names a child not yet reaped, and
 * Wait sets it to -1.
 */
#include "tests/e2e/Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. The child inherits the test's environment through
// it.
extern char** environ;

namespace e2e {

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last non-empty line of `text`.
std::string LastLine(const std::string& text) {
    // For "a\nb\n\n" the last other character is at 2 and the newline before it at 1, so the
    // result is "b".
    std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    std::size_t begin = text.rfind('\n', end);
    return text.substr(begin == std::string::npos ? 0 : begin + 1, end + 1 - (begin == std::string::npos ? 0 : begin + 1));
}

}  // namespace

// ---- The summary

// The summary is flat JSON of numbers and plain texts, so a small reader does.
Summary Summary::Of(const ProgramResult& result) {
    Summary summary;
    const std::string line = LastLine(result.out);
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return summary;
    std::istringstream in(line.substr(1, line.size() - 2));
    // Splits at each comma, so no value may contain one. A malformed pair ends the reading with
    // `found` still false.
    for (std::string pair; std::getline(in, pair, ',');) {
        const std::size_t colon = pair.find(':');
        if (colon == std::string::npos || pair.size() < 2 || pair.front() != '"') return summary;
        // In "score":12 the colon is at 7, so 5 characters from position 1 give the key without
        // its quotes.
        std::string key = pair.substr(1, colon - 2);
        std::string value = pair.substr(colon + 1);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        summary.values[key] = value;
    }
    summary.found = true;
    return summary;
}

int Summary::Int(const std::string& key) const {
    auto found = values.find(key);
    // A missing key gives -1, while a value that is no number makes stoi throw.
    return found == values.end() ? -1 : std::stoi(found->second);
}

std::string Summary::Text(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// ---- The process

Program::Program(const std::vector<std::string>& arguments, const std::filesystem::path& folder)
    : _out(folder / "stdout.txt"), _err(folder / "stderr.txt") {
    std::vector<std::string> words{TUBE_RUNNER_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into `words`, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, _err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno.
    if (error != 0) throw std::runtime_error("cannot start " + words[0]);
}

Program::~Program() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // Reaps the killed child, which would otherwise remain as a zombie.
    waitpid(_pid, nullptr, 0);
}

void Program::Signal(int signal) {
    // The check matters: kill with -1 would signal every process the user may signal.
    if (_pid > 0) kill(_pid, signal);
}

ProgramResult Program::Wait(double seconds) {
    ProgramResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG, 0 means the child is still running.
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The id may be reused once reaped, so neither Signal nor the destructor may use it again.
    _pid = -1;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // After a timeout this reports SIGKILL, and exitCode stays -1.
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = ReadFile(_out);
    result.err = ReadFile(_err);
    return result;
}

ProgramResult Program::Run(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                           double seconds) {
    Program program(arguments, folder);
    return program.Wait(seconds);
}

}  // namespace e2e
