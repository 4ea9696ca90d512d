/*
 * Ties one audio backend to the engine's frames and lets sources find it through a single static
 * pointer. The pause state is passed on at the frame's start, so the advance at its end already
 * respects it.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Errors.h"
#include "platform/loop/Engine.h"
#include "platform/time/Time.h"

namespace engine {
namespace {
AudioModule*& CurrentModule() {
    static AudioModule* current = nullptr;
    return current;
}
}  // namespace

// Throwing here skips the destructor, so the module installed first stays current.
AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    if (CurrentModule()) throw InvalidOperationError("The audio module is installed already.");
    CurrentModule() = this;
}

// The pointer is cleared before the backend member is destroyed, so Current() never hands out a
// dying backend.
AudioModule::~AudioModule() {
    if (CurrentModule() == this) CurrentModule() = nullptr;
}

AudioModule* AudioModule::Current() { return CurrentModule(); }

void AudioModule::BeginFrame() {
    if (Engine::Exists()) _backend->SetApplicationPaused(Engine::Current().Paused());
}

void AudioModule::EndFrame() { _backend->Advance(detail::TimeStateNow().unscaledDelta); }

AudioModule& InstallAudio(Engine& engine, bool silent) {
    std::unique_ptr<AudioBackend> backend;
    if (!silent) backend = MixerAudioBackend::Open();
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    return engine.AddModule(std::make_unique<AudioModule>(std::move(backend)));
}

}  // namespace engine
