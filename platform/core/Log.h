#pragma once
// The platform log: three levels, messages with "{0}"-style positional placeholders.
//
//   Log::Info("Current Width:{0}", width);
//
// Messages go to standard error, into a bounded in-memory record that tests read, and,
// when one is set, into a log file. Texts in them may come from files and the network, so
// the log shows them safely: a text argument longer than ValueLimit bytes is cut (saying
// how long it was), and control characters (the terminal's escape sequences among them)
// and bytes that are not UTF-8 are written as escapes ("\n", "\x1b"), so that one message
// is one line.

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace detail {
// A text argument of a message, shown cut to Log::ValueLimit bytes.
struct LoggedText {
    std::string_view text;
};
template <class A>
decltype(auto) Loggable(A&& argument) {
    if constexpr (std::is_convertible_v<const std::remove_cvref_t<A>&, std::string_view>) return LoggedText{std::string_view(argument)};
    else return std::forward<A>(argument);
}
template <class A>
using LoggableType = decltype(Loggable(std::declval<A>()));
}  // namespace detail

struct LogRecord {
    LogLevel level;
    std::string text;
};

class Log {
public:
    template <class... A>
    static void Info(fmt::format_string<detail::LoggableType<A>...> format, A&&... args) {
        Write(LogLevel::Info, Format(format, detail::Loggable(std::forward<A>(args))...));
    }
    template <class... A>
    static void Warning(fmt::format_string<detail::LoggableType<A>...> format, A&&... args) {
        Write(LogLevel::Warning, Format(format, detail::Loggable(std::forward<A>(args))...));
    }
    template <class... A>
    static void Error(fmt::format_string<detail::LoggableType<A>...> format, A&&... args) {
        Write(LogLevel::Error, Format(format, detail::Loggable(std::forward<A>(args))...));
    }
    // A message that is already formatted (or whose format is not a literal). It is shown
    // escaped like the texts in a formatted one, and cut at MessageLimit bytes.
    static void Write(LogLevel level, std::string message);
    static constexpr std::size_t ValueLimit = 500;
    static constexpr std::size_t MessageLimit = 8000;

    // The most recent messages, oldest first; at most RecordLimit are kept.
    static const std::vector<LogRecord>& Records();
    static void ClearRecords();
    static bool Contains(std::string_view fragment, LogLevel level);
    static bool Contains(std::string_view fragment);
    static std::size_t Count(LogLevel level);
    static constexpr std::size_t RecordLimit = 20000;

    // Echo to standard error (on by default; tests may keep the console quiet).
    static void SetConsoleOutput(bool enabled);
    // `text` as the log shows it: control characters and bytes that are not UTF-8 as
    // escapes. For messages that go to the terminal another way (the program's one-line
    // complaints before it runs).
    static std::string Printable(std::string_view text);

    // Also writes every message to `file`: appended, one line an entry (with its time and
    // level; a line break inside a message is written as \n), each entry written through
    // at once, so that a program that is killed or crashes has lost none. An empty path
    // stops writing to the file. Throws std::runtime_error naming the file when it cannot
    // be opened.
    static void SetFileOutput(const std::filesystem::path& file);

private:
    template <class... T>
    static std::string Format(fmt::string_view format, T&&... args) {
        return fmt::vformat(format, fmt::make_format_args(args...));
    }
};

}  // namespace engine

template <>
struct fmt::formatter<engine::detail::LoggedText> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const engine::detail::LoggedText& value, Context& context) const {
        return fmt::formatter<std::string_view>::format(Cut(value.text), context);
    }
    // The text itself, or its first Log::ValueLimit bytes and how long it was.
    static std::string Cut(std::string_view text);
};
