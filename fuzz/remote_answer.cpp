// The remote configuration's answer: whatever a server sends is read without a crash or an
// exception, only texts are kept, and logging what was kept writes one clean line each.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/remote_config/RemoteAnswer.h"

namespace {

bool IsOneCleanLine(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleOutput(false), true);
    (void)quiet;
    engine::RemoteAnswer answer = engine::ReadRemoteAnswer(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    fuzz::Check(answer.ok != !answer.error.empty(), "an answer is either read or refused with a reason");
    if (!answer.ok) fuzz::Check(answer.values.empty() && answer.warnings.empty(), "a refused answer keeps nothing");
    engine::Log::ClearRecords();
    for (const auto& [key, value] : answer.values) engine::Log::Info("Remote value {0} = {1}", key, value);
    for (const auto& warning : answer.warnings) engine::Log::Warning("{0}", warning);
    if (!answer.ok) engine::Log::Warning("fetching failed: {0}", answer.error);
    for (const auto& record : engine::Log::Records()) {
        fuzz::Check(IsOneCleanLine(record.text), "a logged message is one line without control characters");
        fuzz::Check(record.text.size() <= engine::Log::MessageLimit + 64, "a logged message is cut");
    }
    return 0;
}
