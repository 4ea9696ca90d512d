#pragma once
// Small shared utilities of the level: random choice from a sequence, and the engine's
// layer number for a named layer.

#include <iterator>
#include <string_view>
#include <vector>

#include "level/Layer.h"
#include "platform/core/Random.h"

class Extensions {
public:
    // A uniformly random element of a non-empty sequence (copied into a list first).
    template <class Sequence>
    static auto GetRandom(Sequence&& sequence) {
        using T = std::decay_t<decltype(*std::begin(sequence))>;
        std::vector<T> list;
        for (auto&& item : sequence) list.push_back(item);
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // The engine's layer whose name is the member's name ("Coin"), or -1.
    static int GetMask(Layer layer);
    static std::string_view NameOf(Layer layer);
};
