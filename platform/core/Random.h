#pragma once
// The engine's random numbers. One generator for the whole game; seeding it makes a run
// repeatable.

#include <cstdint>

namespace engine {

class Random {
public:
    // An int in [min, maxExclusive); min itself when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max], both ends possible.
    static float Range(float min, float max);
    // A float in [0, 1], both ends possible.
    static float Value();
    static void Seed(std::uint64_t seed);
};

}  // namespace engine
