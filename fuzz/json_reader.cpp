// The JSON reader: any bytes either parse or are a ContentError (never a crash, a hang or
// another exception), and what parses prints as JSON that reads back as the same value.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/storage/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue value;
    try {
        value = engine::ParseJson(text, "fuzz");
    } catch (const engine::ContentError&) {
        return 0;
    }
    engine::DescribeJson(value);
    // Parsed numbers are finite and parsed texts UTF-8: printing cannot refuse them.
    std::string printed = engine::PrintJson(value);
    engine::JsonValue again = engine::ParseJson(printed, "printed");
    fuzz::Check(again == value, "a parsed value reads back as itself");
    fuzz::Check(engine::PrintJson(again) == printed, "printing is stable");
    fuzz::Check(engine::ParseJson(engine::PrintJson(value, 2), "indented") == value, "indented text reads back too");
    return 0;
}
