#pragma once
// The platform log: three levels, messages with "{0}"-style positional placeholders.
//
//   Log::Info("Current Width:{0}", width);
//
// Messages go to standard error, into a bounded in-memory record that tests read, and,
// when one is set, into a log file.

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

class Log {
public:
    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
    }
    // A message that is already formatted (or whose format is not a literal).
    static void Write(LogLevel level, std::string message);

    // The most recent messages, oldest first; at most RecordLimit are kept.
    static const std::vector<LogRecord>& Records();
    static void ClearRecords();
    static bool Contains(std::string_view fragment, LogLevel level);
    static bool Contains(std::string_view fragment);
    static std::size_t Count(LogLevel level);
    static constexpr std::size_t RecordLimit = 20000;

    // Echo to standard error (on by default; tests may keep the console quiet).
    static void SetConsoleOutput(bool enabled);

    // Also writes every message to `file`: appended, one line an entry (with its time and
    // level; a line break inside a message is written as \n), each entry written through
    // at once, so that a program that is killed or crashes has lost none. An empty path
    // stops writing to the file. Throws std::runtime_error naming the file when it cannot
    // be opened.
    static void SetFileOutput(const std::filesystem::path& file);
};

}  // namespace engine
