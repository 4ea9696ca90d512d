#pragma once
// AudioBackend: the audio contract. Audio sources (AudioSource.h) play their clips as
// voices of the installed backend. There are two backends:
//
//   SilentAudioBackend   no device: headless runs, tests, CI
//   MixerAudioBackend    SDL2_mixer on the system's sound device (the window program)
//
// Every backend keeps the same voice clocks, here in the base class, so that a game
// behaves the same with and without a sound device; a backend with a device mirrors
// each change of a voice onto it through the Device* hooks at the end of this class.
//
// Clocks:
//   - A voice's position advances once per frame, at the frame's end, by the frame's
//     real (unscaled) time. A voice started at any point of frame k reads 0 for the rest
//     of frame k and dt later in frame k + 1, so its position is the real time since the
//     frame of its start.
//   - A voice that does not loop ends when its position reaches its clip's length
//     (within Time::Tolerance); from then on it is gone: not playing, position 0. A
//     looping voice wraps around and plays until stopped.
//   - The time scale does not touch audio: a game paused by time scale 0 lets its sound
//     effects and music run their course, as players expect.
//   - An application pause (Engine::Paused, focus lost) holds every clock and silences
//     the device until the application resumes.
//   - A paused voice keeps its position and is not playing; unpausing goes on from there.

#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace engine {

class AudioClip;

// One play of a clip on a backend; 0 is "no voice". Ids are never reused.
using AudioVoiceId = std::uint32_t;

struct AudioVoice {
    AudioVoiceId id = 0;
    Ref<AudioClip> clip;
    float length = 0.0f;     // the clip's length, seconds
    float volume = 1.0f;     // 0..1
    bool loop = false;
    bool paused = false;     // by its source (not by the application)
    double position = 0.0;   // seconds into the clip
    int deviceHandle = -1;   // the device's own handle (a mixer channel); -1: none
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // True when no sound reaches a device.
    virtual bool Silent() const = 0;

    // ---- Voices (audio sources call these)
    // Starts `clip` from its beginning.
    AudioVoiceId Play(AudioClip& clip, float volume, bool loop);
    // Ends the voice now; a voice that has ended already is left alone.
    void Stop(AudioVoiceId voice);
    void SetPaused(AudioVoiceId voice, bool paused);
    void SetVolume(AudioVoiceId voice, float volume);
    // A looping voice that stops looping ends at the end of its current pass.
    void SetLoop(AudioVoiceId voice, bool loop);
    // The voice while it plays or is paused; null once it has ended or was stopped.
    // Valid until the next call that starts, stops or advances voices.
    const AudioVoice* Find(AudioVoiceId voice) const;
    // Every voice that plays or is paused, oldest first (same validity as Find).
    const std::vector<AudioVoice>& Voices() const { return _voices; }

    // ---- Frames (the audio module calls these)
    // Advances every clock by `realSeconds` (nothing while the application is paused)
    // and ends the voices that reached their end.
    void Advance(double realSeconds);
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _applicationPaused; }

protected:
    // ---- The device side: each hook mirrors a change that has just been made to `voice`.
    // Starts the voice on the device (from its beginning, with its volume and loop).
    virtual void DeviceStart(AudioVoice& /*voice*/) {}
    // Stop: silence it now.
    virtual void DeviceStop(AudioVoice& /*voice*/) {}
    // The voice reached its end on the clock. The device may lag the clock by its buffer,
    // so it lets the last samples play out instead of cutting them.
    virtual void DeviceEnd(AudioVoice& /*voice*/) {}
    virtual void DeviceSetPaused(AudioVoice& /*voice*/) {}
    virtual void DeviceSetVolume(AudioVoice& /*voice*/) {}
    virtual void DeviceSetLoop(AudioVoice& /*voice*/) {}
    virtual void DeviceSetApplicationPaused() {}
    // Once per frame, after the clocks advanced.
    virtual void DeviceFrame() {}

    AudioVoice* FindMutable(AudioVoiceId voice);
    std::vector<AudioVoice>& MutableVoices() { return _voices; }

private:
    std::vector<AudioVoice> _voices;
    AudioVoiceId _lastId = 0;
    bool _applicationPaused = false;
};

}  // namespace engine
