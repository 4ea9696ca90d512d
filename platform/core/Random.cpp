/*
 * Draws its numbers from one generator, seeded from the random device on first use. Seed restarts
 * it, after which the same calls in the same order give the same results.
 */
#include "platform/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes its upper bound, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<std::int64_t> dist(min, static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(Generator()));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps, so that both 0 and 1 can come up.
    constexpr std::uint32_t steps = 1u << 24;
    // A float holds each integer up to 2^24 exactly, so the largest draw divides to exactly 1.
    std::uniform_int_distribution<std::uint32_t> dist(0, steps);
    return static_cast<float>(dist(Generator())) / static_cast<float>(steps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

}  // namespace engine
