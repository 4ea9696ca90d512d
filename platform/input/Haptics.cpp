/*
 * Passes rumbles to one shared, replaceable sink and counts those of positive duration.
 */
#include "platform/input/Haptics.h"

#include <algorithm>

namespace engine::Haptics {
namespace {
struct State {
    RumbleSink sink;
    int count = 0;
};

State& Shared() {
    static State state;
    return state;
}
}  // namespace

void SetRumbleSink(RumbleSink sink) { Shared().sink = std::move(sink); }

void Rumble(float strength, int milliseconds) {
    if (milliseconds <= 0) return;
    State& state = Shared();
    // Counted before the sink is looked at, so the count rises without one too.
    ++state.count;
    if (state.sink) state.sink(std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

int RumbleCount() { return Shared().count; }

}  // namespace engine::Haptics
