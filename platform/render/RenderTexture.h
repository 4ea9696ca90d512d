#pragma once
// RenderTexture: an off-screen image that a camera draws into (Camera::SetTargetTexture)
// instead of the screen: 8-bit RGBA colour and, unless depthBits is 0, a depth buffer.
// The renderer makes its GPU side on first use; Release() frees it early (it is made
// again when used).
//
// Reading one back: make it the active render texture and let a Texture read from it,
//   RenderTexture::SetActive(&target);
//   texture.ReadPixels({0, 0, w, h}, 0, 0);   // rows bottom to top, like every Texture
//   RenderTexture::SetActive(nullptr);

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class RenderTexture : public Object {
public:
    // Throws ArgumentOutOfRangeError for a size below 1 or depth bits other than 0, 16, 24.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    void Release();

    // The source of Texture::ReadPixels: this render texture, or the screen when null.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // Without a GPU (headless runs) a render texture holds one colour: what the last
    // camera that drew into it cleared it to.
    Color FallbackColor() const { return _fallback; }
    void SetFallbackColor(Color color) { _fallback = color; }

private:
    int _width;
    int _height;
    int _depthBits;
    Color _fallback = Color::Clear();
};

}  // namespace engine
