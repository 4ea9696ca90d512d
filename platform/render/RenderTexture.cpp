/*
 * Checks and stores a render texture's size and depth format and keeps the static choice of the
 * active one. The GPU side belongs to the render module, which is asked to free it on Release or
 * destruction.
 */
#include "platform/render/RenderTexture.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Ref.h"

namespace engine {
namespace {
// Built on first use; it starts out null, which stands for the screen.
Ref<RenderTexture>& ActiveTexture() {
    static Ref<RenderTexture> active;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : _width(width), _height(height), _depthBits(depthBits) {
    if (width < 1 || height < 1)
        throw ArgumentOutOfRangeError("A render texture needs a size of at least 1 x 1, not " + std::to_string(width) + " x " +
                                      std::to_string(height) + ".");
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        throw ArgumentOutOfRangeError("A render texture's depth buffer has 0, 16 or 24 bits, not " + std::to_string(depthBits) + ".");
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // With no module installed, as after the engine is gone, there is nothing to free.
    if (RenderModule* module = RenderModule::Current()) module->Release(*this);
}

RenderTexture* RenderTexture::Active() { return ActiveTexture().Get(); }
void RenderTexture::SetActive(RenderTexture* texture) { ActiveTexture() = Ref<RenderTexture>(texture); }

}  // namespace engine
