#pragma once
// Vibration: drives the Android vibrator service through the bridge to the Android runtime.
// On a desktop build the bridge stands in (platform/app/AndroidBridge.h): the calls are made
// and recorded, and nothing vibrates.

#include <cstdint>
#include <vector>

class Vibration {
public:
    // The standard short vibration.
    static void Vibrate();
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    // Completes the first-use set-up and answers true without asking the device.
    static bool HasVibrator();
    static void Cancel();

private:
    static bool IsAndroid() { return true; }
    static void SetUp();
};
