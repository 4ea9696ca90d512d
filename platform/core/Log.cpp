#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace engine {
namespace {

struct LogState {
    std::vector<LogRecord> records;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> file;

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

void Log::Write(LogLevel level, std::string message) {
    LogState& state = State();
    if (state.console) state.logger->log(ToSpdlog(level), message);
    if (state.file) WriteToFile(*state.file, level, message);
    if (state.records.size() >= RecordLimit)
        state.records.erase(state.records.begin(), state.records.begin() + RecordLimit / 2);
    state.records.push_back({level, std::move(message)});
}

const std::vector<LogRecord>& Log::Records() { return State().records; }
void Log::ClearRecords() { State().records.clear(); }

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

std::size_t Log::Count(LogLevel level) {
    std::size_t count = 0;
    for (const auto& record : State().records)
        if (record.level == level) ++count;
    return count;
}

void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }

void Log::SetFileOutput(const std::filesystem::path& file) {
    LogState& state = State();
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
