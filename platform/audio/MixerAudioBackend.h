#pragma once
// MixerAudioBackend: voices on the system's sound device through SDL2_mixer.
//
// Channels. The mixer has ChannelCount channels. The first LoopChannelCount are kept
// for looping voices (music, the player's own sound), so that a burst of short clips
// (a row of coin pickups) can never take the music's channel. Short clips share the
// rest; when all of those are busy, a new clip takes the channel of the oldest short
// clip. A voice that lost its channel goes on silently on its clock.
//
// The device opens on a background thread (platform/core/BackgroundJob.h), so that no
// frame waits for a sound server, or for the time it takes to find out that there is no
// device. Until it is open the voices run silently on their clocks; then looping voices
// (music) start on it, and short clips that began less than LateStartLimit ago start
// late rather than not at all. Without any sound device the backend stays silent (a
// warning in the log).
//
// Clips are decoded to the device's format on their first play (Mix_LoadWAV_RW reads
// WAV and OGG alike) and kept in the clip until it is unloaded or the device closes.
// Clips of more than LargeClipBytes (music) are decoded on a background thread and
// start once decoded, as above; shorter ones (sound effects) at once. A clip that cannot
// be decoded is reported once and plays silently on its clock.
//
// Changing a playing voice's loop flag: a voice that stops looping is cut off on the
// device at the end of its current pass; one that starts looping starts over on the
// device when its current pass has ended (at the next frame).

#include <cstddef>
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
    static constexpr std::size_t LargeClipBytes = 256 * 1024;
    static constexpr double LateStartLimit = 0.25;  // seconds

    // Starts opening the system's sound device and returns at once.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    // Waits until the device has opened or failed to, and until the clips asked for have
    // been decoded (tests; frames never wait).
    void WaitForDevice();

    const char* Name() const override { return "SDL2_mixer"; }
    bool Silent() const override { return !_deviceOpen; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "disk", ...); empty while the
    // device is not open.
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
    struct Opening;
    struct Decoding;
    MixerAudioBackend();
    static bool SkipAlsa();
    // Takes what the backend's thread has finished: the opened device, decoded clips.
    void Collect();
    void UseDevice();
    void UseDecoded(AudioClip& clip, Mix_Chunk* chunk);
    void StartLateVoices();
    void Close();

    // The clip's decoded form, or null while it is not (yet) there.
    Mix_Chunk* Decode(AudioClip& clip);
    Mix_Chunk* DecodeNow(AudioClip& clip);
    // The voice's channel while the voice still owns it, else -1.
    int ChannelOf(const AudioVoice& voice) const;
    // A free channel for the voice, or -1; `mayTakeOver`: else the oldest short clip's.
    int TakeChannel(bool loop, bool mayTakeOver);
    void Claim(int channel, AudioVoice& voice);
    void StartOnChannel(AudioVoice& voice, Mix_Chunk& chunk, bool mayTakeOver);
    void ApplyPause(const AudioVoice& voice);

    std::unique_ptr<Opening> _opening;  // until the device's opening has been taken in
    bool _driversChosen = false;        // the driver hint is ours until then (SkipAlsa)
    bool _deviceOpen = false;
    std::string _driver;
    int _bufferMilliseconds = 0;
    std::vector<AudioVoiceId> _owners;       // per channel: the voice on it, 0 for none
    std::vector<bool> _loopingOnDevice;      // per channel: started with endless loops
    std::vector<Ref<AudioClip>> _decoded;    // clips whose decoded form this device made
    std::vector<Ref<AudioClip>> _undecodable;
    std::vector<std::unique_ptr<Decoding>> _decoding;  // long clips being decoded away
};

}  // namespace engine
