#include "platform/storage/WebStorage.h"

#include <emscripten.h>

#include "platform/storage/StorePlatform.h"

namespace engine {

void WebStorage::Save() {
    EM_ASM({
        if (Module.webStorage) Module.webStorage.save();
    });
}

// The browser's files have no locks; SQLite keeps its default layer.
const char* StorePlatform::FileLayer() { return nullptr; }

// The file is in memory until the page copies it to the browser's storage.
void StorePlatform::Committed() { WebStorage::Save(); }

}  // namespace engine
