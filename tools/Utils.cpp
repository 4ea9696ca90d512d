/*
 * Samples a gradient into the rows of a narrow texture.
 */
#include "tools/Utils.h"

namespace MyGame {

std::unique_ptr<engine::Texture> Utils::CreateTexture(const engine::Gradient& gradient) {
    auto texture = std::make_unique<engine::Texture>(1, GRADIENT_TEXTURE_HEIGHT);
    texture->SetMipMaps(false);
    const int height = texture->Height();
    // Dividing by height - 1 makes the last row sample exactly 1; dividing by 10 would stop at
    // 0.9.
    for (int i = 0; i < height; ++i)
        texture->SetPixel(0, i, gradient.Evaluate(static_cast<float>(i) / static_cast<float>(height - 1)));
    texture->SetWrap(engine::TextureWrap::Clamp);
    texture->Apply();
    return texture;
}

}  // namespace MyGame
