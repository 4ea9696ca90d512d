// The page's WebGL context can be lost (the GPU reset, a phone taking its memory back,
// the WEBGL_lose_context extension) and given back. The browser restores a lost context
// only if the page asks for it by preventing the loss's default; then it fires
// webglcontextrestored with the same context, empty. The renderer makes its objects
// again in the next frame (platform/render/GpuContext.h).

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/Log.h"
#include "platform/render/GpuContext.h"

namespace engine {
namespace {

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Warning("The page's WebGL context was lost; the game waits for the browser to give it back");
    GpuContext::MarkLost();
    return EM_TRUE;  // prevents the default: the browser restores the context later
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    // The new context has none of the extensions the old one had turned on (Emscripten
    // turns them on once, when it makes a context): the same ones again.
    EM_ASM({
        if (!GLctx) return;
        (GLctx.getSupportedExtensions() || []).forEach(function(name) {
            if (/^(EXT_|OES_|WEBGL_compressed_|WEBGL_multi_draw)/.test(name)) GLctx.getExtension(name);
        });
    });
    GpuContext::MarkRestored();
    return EM_TRUE;
}

// The canvas is on the page before the program starts (app/web/index.html); a program
// without a page (the engine tests under node) has none to watch.
[[maybe_unused]] const bool watching = [] {
    if (!EM_ASM_INT({ return typeof document !== 'undefined' && document.querySelector('#canvas') ? 1 : 0; })) return false;
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    return true;
}();

}  // namespace
}  // namespace engine
