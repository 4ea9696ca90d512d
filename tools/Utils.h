#pragma once
// Small helpers for the visual tools: gradient textures and integer ranges.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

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

    // A sequence of consecutive ints, produced as it is walked.
    class IntRange {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = int;
            Iterator() = default;
            explicit Iterator(std::int64_t value) : _value(value) {}
            int operator*() const { return static_cast<int>(_value); }
            Iterator& operator++() {
                ++_value;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++_value;
                return before;
            }
            bool operator==(const Iterator&) const = default;

        private:
            std::int64_t _value = 0;
        };
        IntRange(std::int64_t first, std::int64_t end) : _first(first), _end(end) {}
        Iterator begin() const { return Iterator(_first); }
        Iterator end() const { return Iterator(_end); }

    private:
        std::int64_t _first, _end;
    };

    // The ints min, min + 1, ..., max, both ends included, produced as the sequence is
    // walked; empty when min > max. Counting runs in 64 bits, so a range that ends at
    // the largest int ends there instead of wrapping.
    static IntRange CreateRange(int min, int max) {
        return IntRange(min, std::max<std::int64_t>(min, static_cast<std::int64_t>(max) + 1));
    }
};

}  // namespace MyGame
