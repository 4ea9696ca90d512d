/*
 * Passes save requests to the page's JavaScript through Emscripten.
 */
#include "platform/storage/WebStorage.h"

#include <emscripten.h>

namespace engine::WebStorage {

void Save() {
    // Without the check, an unset Module.webStorage would throw here.
    EM_ASM({
        if (Module.webStorage) Module.webStorage.save();
    });
}

}  // namespace engine::WebStorage
