/*
 * Turns each message into one bounded, printable line and hands it to the console, an optional
 * file and a list in memory. Log::Write escapes and shortens the text, then compares it with the
 * last one: a repeat is only counted, and SayRepeats reports the count at certain marks or before
 * the log moves on. New messages and these reports both go out through Emit. They share the one
 * LogState, and the queries read only its list in memory.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <stdexcept>

#include "platform/core/Utf8.h"

namespace engine {
namespace {

struct LogState {
    std::vector<LogRecord> records;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> file;
    // The last message written, and how often it came again since (not written), so that
    // an error raised every frame is one line and a count instead of a log without end.
    LogLevel lastLevel = LogLevel::Info;
    std::string last;
    std::uint64_t repeats = 0, repeatsSaid = 0;

    // spdlog registers this logger by name and throws if the name is taken, so only one LogState
    // may be built; State() sees to that.
    LogState() {
        logger = spdlog::stderr_color_mt("tube-runner");
        logger->set_pattern("%^[%l]%$ %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Control characters and bytes that are not UTF-8 as escapes: nothing a file or a server
// sends can move the terminal's cursor, retitle it or change its colours. UTF-8's own
// control characters (U+0080 to U+009F) are escaped too, as some terminals obey them.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8::SequenceLength(text, i);
        if (length == 0) {
            out += fmt::format("\\x{0:02x}", c);
            ++i;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += fmt::format("\\u{0:04x}", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{0:02x}", c);
            ++i;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

// One line an entry: line breaks inside the message are written as "\n".
void WriteToFile(spdlog::logger& file, LogLevel level, const std::string& message) {
    if (message.find_first_of("\r\n") == std::string::npos) return file.log(ToSpdlog(level), message);
    std::string line;
    for (char c : message) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else line += c;
    }
    file.log(ToSpdlog(level), line);
}

}  // namespace

namespace {

void Emit(LogState& state, LogLevel level, std::string message) {
    // The message goes in as plain text and not as a format string, so braces in it come out as
    // they are.
    if (state.console) state.logger->log(ToSpdlog(level), message);
    if (state.file) WriteToFile(*state.file, level, message);
    // A full list loses its older half in one go, so the costly erase at the front does not come
    // with each message.
    if (state.records.size() >= Log::RecordLimit)
        state.records.erase(state.records.begin(), state.records.begin() + Log::RecordLimit / 2);
    state.records.push_back({level, std::move(message)});
}

// Says how often the last message came again since it was last said.
void SayRepeats(LogState& state) {
    if (state.repeats == state.repeatsSaid) return;
    // If 10 of 25 repeats were already said, 15 are said now. The total is not reset here, so the
    // marks in Write keep rising.
    const std::uint64_t more = state.repeats - state.repeatsSaid;
    state.repeatsSaid = state.repeats;
    constexpr std::size_t Shown = 200;
    std::string_view shown = utf8::Prefix(state.last, Shown);
    Emit(state, state.lastLevel, fmt::format("(said {0} more time{1}: {2}{3})", more, more == 1 ? "" : "s", shown,
                                             shown.size() < state.last.size() ? "…" : ""));
}

}  // namespace

void Log::Write(LogLevel level, std::string message) {
    LogState& state = State();
    message = Escaped(message);
    if (message.size() > MessageLimit) {
        const std::size_t length = message.size();
        message = fmt::format("{0}… (cut: {1} bytes in all)", utf8::Prefix(message, MessageLimit), length);
    }
    if (level == state.lastLevel && message == state.last) {
        // Said again only with its count, after 10, 100, 1000... repeats.
        ++state.repeats;
        // The mark is the smallest power of ten, from 10 up, that is not below the count: 10 gives
        // 10 and is said, 11 gives 100 and is not. At 100 the note says 90 more.
        std::uint64_t mark = 10;
        while (mark < state.repeats) mark *= 10;
        if (mark == state.repeats) SayRepeats(state);
        return;
    }
    // Has to come before the last message and level change, as the note quotes them.
    SayRepeats(state);
    state.lastLevel = level;
    state.last = message;
    state.repeats = state.repeatsSaid = 0;
    Emit(state, level, std::move(message));
}

// The reference is to the live list: a later Write may move or erase its entries.
const std::vector<LogRecord>& Log::Records() { return State().records; }
// Forgetting the last message too makes its next occurrence a new record instead of a silent
// count; repeats not yet said are dropped.
void Log::ClearRecords() {
    LogState& state = State();
    state.records.clear();
    state.last.clear();
    state.repeats = state.repeatsSaid = 0;
}

bool Log::Contains(std::string_view fragment, LogLevel level) {
    for (const auto& record : State().records)
        if (record.level == level && record.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& record : State().records)
        if (record.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts records, not calls: a new message written 12 times in a row gives two, itself and the
// note after ten repeats.
std::size_t Log::Count(LogLevel level) {
    std::size_t count = 0;
    for (const auto& record : State().records)
        if (record.level == level) ++count;
    return count;
}

void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }

std::string Log::Printable(std::string_view text) { return Escaped(text); }

// Pending repeats go to the old file before it is let go. If the new one cannot be opened, the
// error leaves no file output set. An existing file is appended to, and each entry is flushed at
// once.
void Log::SetFileOutput(const std::filesystem::path& file) {
    LogState& state = State();
    SayRepeats(state);
    if (state.file) state.file->flush();
    state.file.reset();
    if (file.empty()) return;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
        auto logger = std::make_shared<spdlog::logger>("tube-runner-file", std::move(sink));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
        state.file = std::move(logger);
    } catch (const spdlog::spdlog_ex& error) {
        throw std::runtime_error("cannot write the log file \"" + file.string() + "\": " + error.what());
    }
}

}  // namespace engine

// Bounds a single value; one of exactly ValueLimit bytes stays whole, and the size given is that
// of the uncut text.
std::string fmt::formatter<engine::detail::LoggedText>::Cut(std::string_view text) {
    if (text.size() <= engine::Log::ValueLimit) return std::string(text);
    return fmt::format("{0}… ({1} bytes in all)", engine::utf8::Prefix(text, engine::Log::ValueLimit), text.size());
}
