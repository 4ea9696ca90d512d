#pragma once
// The headless backend: no window, no audio device, a fixed frame time and scripted
// input. Tests, the bot and CI run on it.

#include "platform/input/ScriptedInput.h"
#include "platform/loop/Backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    struct Settings {
        double frameTime = 1.0 / 60.0;
        Vector2Int screenSize{1080, 1920};
    };
    HeadlessBackend() : HeadlessBackend(Settings{}) {}
    explicit HeadlessBackend(Settings settings) : _settings(settings) {}

    const char* Name() const override { return "headless"; }
    bool Headless() const override { return true; }
    double NextFrameTime() override { return _settings.frameTime; }
    void PollEvents(InputState& input, FrameRequests& requests) override;
    Vector2Int ScreenSize() const override { return _settings.screenSize; }

    void SetFrameTime(double seconds) { _settings.frameTime = seconds; }
    void SetScreenSize(Vector2Int size) { _settings.screenSize = size; }
    ScriptedInput& Script() override { return _script; }

private:
    Settings _settings;
    ScriptedInput _script;
};

}  // namespace engine
