#pragma once
// Small helpers for the visual tools: gradient textures and integer ranges.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>

#include "platform/render/Gradient.h"
#include "platform/render/Texture.h"

namespace MyGame {

class Utils {
public:
    static constexpr int GRADIENT_TEXTURE_HEIGHT = 10;

    // A texture 1 pixel wide and 10 high, clamped and without mipmaps, whose row i (0 at
    // the bottom) holds the gradient's colour at i / 9: the bottom row is the gradient's
    // start, the top row its end.
    static std::unique_ptr<engine::Texture> CreateTexture(const engine::Gradient& gradient);

    // The ints min, min + 1, ..., max, both ends included, produced as the sequence is
    // walked; empty when min > max. Counting runs in 64 bits, so a range that ends at
    // the largest int ends there instead of wrapping.
    static auto CreateRange(int min, int max) {
        const std::int64_t end = std::max<std::int64_t>(min, static_cast<std::int64_t>(max) + 1);
        return std::views::iota(static_cast<std::int64_t>(min), end) |
               std::views::transform([](std::int64_t value) { return static_cast<int>(value); });
    }
};

}  // namespace MyGame
