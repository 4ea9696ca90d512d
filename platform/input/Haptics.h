#pragma once
// Haptics: a short rumble of the game controllers, where the window backend has any. The
// backend gives the way to reach them; without one (headless, no controller) a rumble
// does nothing. A phone's own vibrator is reached through the Android bridge instead
// (platform/app/AndroidBridge.h).

#include <functional>

namespace engine::Haptics {

// strength 0..1, for `milliseconds`.
using RumbleSink = std::function<void(float strength, int milliseconds)>;

// For backends: where rumbles go from now on (an empty sink: nowhere).
void SetRumbleSink(RumbleSink sink);

// Rumbles every controller open now; a strength outside 0..1 is clamped, a duration of 0
// or less does nothing.
void Rumble(float strength, int milliseconds);

// The rumbles asked for since the start (for tests).
int RumbleCount();

}  // namespace engine::Haptics
