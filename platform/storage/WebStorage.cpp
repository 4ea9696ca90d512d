#include "platform/storage/WebStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/storage/StoredSettings.h"

namespace engine::WebStorage {

void Save() {
    EM_ASM({
        if (Module.webStorage) Module.webStorage.save();
    });
}

}  // namespace engine::WebStorage

// ---- The page's hooks to the store (its tests read and write settings through them)

extern "C" {

EMSCRIPTEN_KEEPALIVE void tube_runner_set_stored_text(const char* key, const char* value) {
    engine::StoredSettings::SetString(key, value);
}

// The text stored under `key` (empty when none); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tube_runner_stored_text(const char* key) {
    static std::string value;
    value = engine::StoredSettings::GetString(key);
    return value.c_str();
}

}  // extern "C"
