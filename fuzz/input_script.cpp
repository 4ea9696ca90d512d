// The --script file: any text is either a list of events, in frame order, with frames from
// 0 and finite pixels, or a ScriptError naming the line. Nothing else may happen.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::vector<app::ScriptEvent> events = app::ParseInputScript(text, "fuzz.script");
        int previous = 0;
        for (const app::ScriptEvent& event : events) {
            if (event.frame < previous || !std::isfinite(event.position.x) || !std::isfinite(event.position.y)) std::abort();
            previous = event.frame;
        }
    } catch (const app::ScriptError&) {
        // a line that is not an event: the message names it
    }
    return 0;
}
