#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::vector<LogRecord> records;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;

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

}  // namespace

void Log::Write(LogLevel level, std::string message) {
    LogState& state = State();
    if (state.console) state.logger->log(ToSpdlog(level), message);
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

}  // namespace engine
