#pragma once
// MixerAudioBackend: voices on the system's sound device through SDL2_mixer.
//
// Channels. The mixer has ChannelCount channels. The first LoopChannelCount are kept
// for looping voices (music, the player's own sound), so that a burst of short clips
// (a row of coin pickups) can never take the music's channel. Short clips share the
// rest; when all of those are busy, a new clip takes the channel of the oldest short
// clip. A voice that lost its channel goes on silently on its clock.
//
// Clips are decoded to the device's format on their first play (Mix_LoadWAV_RW reads
// WAV and OGG alike) and kept in the clip until it is unloaded or the device closes.
// A clip that cannot be decoded is reported once and plays silently on its clock.
//
// Changing a playing voice's loop flag: a voice that stops looping is cut off on the
// device at the end of its current pass; one that starts looping starts over on the
// device when its current pass has ended (at the next frame).

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int ChannelCount = 32;
    static constexpr int LoopChannelCount = 8;

    // Opens the system's sound device. With no sound device it falls back to SDL's dummy
    // driver (the mixer runs, nothing is heard). Returns null, with an error in the log,
    // when not even that opens.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    const char* Name() const override { return "SDL2_mixer"; }
    bool Silent() const override { return _driver == "dummy"; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "disk", "dummy", ...).
    const std::string& Driver() const { return _driver; }
    // Whether the voice holds a mixer channel that is playing (or paused) right now.
    bool OnDevice(AudioVoiceId voice) const;

protected:
    void DeviceStart(AudioVoice& voice) override;
    void DeviceStop(AudioVoice& voice) override;
    void DeviceEnd(AudioVoice& voice) override;
    void DeviceSetPaused(AudioVoice& voice) override;
    void DeviceSetVolume(AudioVoice& voice) override;
    void DeviceSetLoop(AudioVoice& voice) override;
    void DeviceSetApplicationPaused() override;
    void DeviceFrame() override;

private:
    MixerAudioBackend() = default;
    static bool OpenDevice();
    void Close();

    Mix_Chunk* Decode(AudioClip& clip);
    // The voice's channel while the voice still owns it, else -1.
    int ChannelOf(const AudioVoice& voice) const;
    // A free channel for the voice, or -1; `mayTakeOver`: else the oldest short clip's.
    int TakeChannel(bool loop, bool mayTakeOver);
    void Claim(int channel, AudioVoice& voice);
    void StartOnChannel(AudioVoice& voice, Mix_Chunk& chunk, bool mayTakeOver);
    void ApplyPause(const AudioVoice& voice);

    std::string _driver;
    int _bufferMilliseconds = 0;
    std::vector<AudioVoiceId> _owners;       // per channel: the voice on it, 0 for none
    std::vector<bool> _loopingOnDevice;      // per channel: started with endless loops
    std::vector<Ref<AudioClip>> _decoded;    // clips whose decoded form this device made
    std::vector<Ref<AudioClip>> _undecodable;
};

}  // namespace engine
