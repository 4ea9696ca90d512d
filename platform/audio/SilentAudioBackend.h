#pragma once
// SilentAudioBackend: audio without a device. It keeps every voice and its clock
// (AudioBackend.h) exactly as a device would have them, so headless runs and tests see
// the same sources playing, pausing and ending as the window program does.

#include "platform/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool Silent() const override { return true; }
};

}  // namespace engine
