#include "audio/Vibration.h"

#include <optional>

#include "platform/app/AndroidBridge.h"

namespace {
// The game's own Android activity, which exposes the running activity as "currentActivity".
constexpr const char* GAME_ACTIVITY_CLASS = "org.tuberunner.game.GameActivity";

struct Bridge {
    engine::JavaClass gameActivity{GAME_ACTIVITY_CLASS};
    std::optional<engine::JavaObject> currentActivity;
    std::optional<engine::JavaObject> vibrator;
};

Bridge& State() {
    static Bridge bridge;
    return bridge;
}
}  // namespace

void Vibration::SetUp() {
    Bridge& bridge = State();
    if (bridge.vibrator) return;
    bridge.currentActivity = bridge.gameActivity.GetStaticObject("currentActivity");
    bridge.vibrator = bridge.currentActivity->CallObject("getSystemService", {std::string("vibrator")});
}

// The standard short vibration goes to the device directly, not through the bridge;
// this build has no vibrating device, so there is nothing to drive.
void Vibration::Vibrate() {}

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (!IsAndroid()) return;
    SetUp();
    State().vibrator->Call("vibrate", {milliseconds});
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    if (!IsAndroid()) return;
    SetUp();
    State().vibrator->Call("vibrate", {pattern, repeat});
}

bool Vibration::HasVibrator() {
    SetUp();
    return IsAndroid();
}

void Vibration::Cancel() {
    if (!IsAndroid()) return;
    SetUp();
    State().vibrator->Call("cancel");
}
