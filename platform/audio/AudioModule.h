#pragma once
// AudioModule: audio's place in the frame loop (platform/loop/Engine.h):
//
//   BeginFrame  passes the application's pause (Engine::Paused) on to the backend
//   EndFrame    advances every voice by the frame's real time (AudioBackend.h)
//
// InstallAudio(engine, silent) adds it: silent (SilentAudioBackend) for headless runs
// and tests, else SDL2_mixer, which opens the sound device without holding up the
// frames and stays silent when there is none (MixerAudioBackend.h).

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/loop/EngineModule.h"

namespace engine {

class Engine;

class AudioModule final : public EngineModule {
public:
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    // The installed module of the running engine, or null.
    static AudioModule* Current();
    AudioBackend& Backend() { return *_backend; }

    void BeginFrame() override;
    void EndFrame() override;
    bool DrawsScene() const override { return false; }

private:
    std::unique_ptr<AudioBackend> _backend;
};

// Adds the audio module to an engine; returns it.
AudioModule& InstallAudio(Engine& engine, bool silent);

}  // namespace engine
