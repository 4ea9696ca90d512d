#include "audio/Vibration.h"

#include <optional>

#include "platform/app/AndroidBridge.h"

namespace {
struct Bridge {
    engine::JavaClass unityPlayer{"com.unity3d.player.UnityPlayer"};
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
    bridge.currentActivity = bridge.unityPlayer.GetStaticObject("currentActivity");
    bridge.vibrator = bridge.currentActivity->CallObject("getSystemService", {std::string("vibrator")});
}

// The engine's own short vibration goes to the device directly, not through the bridge;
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
