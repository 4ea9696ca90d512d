#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

constexpr int Frequency = 44100;
constexpr int BufferSamples = 1024;

void FreeChunk(void* chunk) { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::string ClipName(const AudioClip& clip) {
    if (auto path = Resources::PathOf(clip)) return *path;
    return clip.Name().empty() ? std::string("(unnamed clip)") : clip.Name();
}

}  // namespace

// ---- Opening and closing the device

bool MixerAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, BufferSamples) == 0) return true;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (!OpenDevice()) {
        std::string reason = SDL_GetError();
        // No sound device (a server, a container): the dummy driver keeps the mixer and
        // its clocks running without one. The environment's choice of driver is
        // overridden for this attempt only.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool opened = OpenDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            Log::Error("Audio: the mixer cannot be opened ({0}), not even without a sound device ({1})", reason, SDL_GetError());
            return nullptr;
        }
        Log::Warning("Audio: no sound device ({0}); the game runs without sound", reason);
    }

    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->_driver = driver ? driver : "";
    int frequency = Frequency, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    backend->_bufferMilliseconds = BufferSamples * 1000 / std::max(frequency, 1);
    int count = Mix_AllocateChannels(ChannelCount);
    backend->_owners.assign(static_cast<std::size_t>(count), 0);
    backend->_loopingOnDevice.assign(static_cast<std::size_t>(count), false);
    Log::Info("Audio: SDL2_mixer on the '{0}' driver, {1} Hz, {2} channels", backend->_driver, frequency, count);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() { Close(); }

void MixerAudioBackend::Close() {
    Mix_HaltChannel(-1);
    // Decoded forms are in this device's sample format; a later device decodes again.
    for (const Ref<AudioClip>& ref : _decoded) {
        if (AudioClip* clip = ref.Get(); clip && clip->releaseDecoded == &FreeChunk) {
            FreeChunk(clip->decoded);
            clip->decoded = nullptr;
            clip->releaseDecoded = nullptr;
        }
    }
    _decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- Clips and channels

Mix_Chunk* MixerAudioBackend::Decode(AudioClip& clip) {
    if (clip.decoded && clip.releaseDecoded == &FreeChunk) return static_cast<Mix_Chunk*>(clip.decoded);
    if (std::find(_undecodable.begin(), _undecodable.end(), &clip) != _undecodable.end()) return nullptr;
    const auto& bytes = clip.Bytes();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        Log::Error("Audio: the clip '{0}' cannot be decoded ({1}); it plays silently", ClipName(clip), Mix_GetError());
        _undecodable.emplace_back(clip);
        return nullptr;
    }
    if (clip.decoded && clip.releaseDecoded) clip.releaseDecoded(clip.decoded);
    clip.decoded = chunk;
    clip.releaseDecoded = &FreeChunk;
    _decoded.emplace_back(clip);
    return chunk;
}

int MixerAudioBackend::ChannelOf(const AudioVoice& voice) const {
    int channel = voice.deviceHandle;
    if (channel < 0 || channel >= static_cast<int>(_owners.size())) return -1;
    return _owners[static_cast<std::size_t>(channel)] == voice.id ? channel : -1;
}

bool MixerAudioBackend::OnDevice(AudioVoiceId id) const {
    const AudioVoice* voice = Find(id);
    int channel = voice ? ChannelOf(*voice) : -1;
    return channel >= 0 && Mix_Playing(channel);
}

int MixerAudioBackend::TakeChannel(bool loop, bool mayTakeOver) {
    if (loop) {
        for (int channel = 0; channel < LoopChannelCount; ++channel)
            if (_owners[static_cast<std::size_t>(channel)] == 0 && !Mix_Playing(channel)) return channel;
    }
    // Short clips' channels: a silent one, else the one whose clip started first (voice
    // ids count up; a clip that ended on its clock and plays out its last samples is the
    // oldest of all).
    int oldest = -1;
    for (int channel = LoopChannelCount; channel < static_cast<int>(_owners.size()); ++channel) {
        if (!Mix_Playing(channel)) return channel;
        AudioVoiceId owner = _owners[static_cast<std::size_t>(channel)];
        if (oldest < 0 || owner < _owners[static_cast<std::size_t>(oldest)]) oldest = channel;
    }
    if (!mayTakeOver || oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    return oldest;
}

void MixerAudioBackend::Claim(int channel, AudioVoice& voice) {
    AudioVoiceId& owner = _owners[static_cast<std::size_t>(channel)];
    if (owner != 0 && owner != voice.id)
        if (AudioVoice* previous = FindMutable(owner)) previous->deviceHandle = -1;
    owner = voice.id;
    voice.deviceHandle = channel;
}

void MixerAudioBackend::StartOnChannel(AudioVoice& voice, Mix_Chunk& chunk, bool mayTakeOver) {
    int channel = TakeChannel(voice.loop, mayTakeOver);
    if (channel < 0) return;
    Mix_Volume(channel, MixerVolume(voice.volume));
    if (Mix_PlayChannel(channel, &chunk, voice.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: a channel did not start ({0})", Mix_GetError());
        return;
    }
    Claim(channel, voice);
    _loopingOnDevice[static_cast<std::size_t>(channel)] = voice.loop;
    ApplyPause(voice);
}

void MixerAudioBackend::ApplyPause(const AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (voice.paused || ApplicationPaused()) Mix_Pause(channel);
    else Mix_Resume(channel);
}

// ---- The device side of voice changes

void MixerAudioBackend::DeviceStart(AudioVoice& voice) {
    if (Mix_Chunk* chunk = Decode(*voice.clip)) StartOnChannel(voice, *chunk, true);
}

void MixerAudioBackend::DeviceStop(AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _owners[static_cast<std::size_t>(channel)] = 0;
}

void MixerAudioBackend::DeviceEnd(AudioVoice& voice) {
    // The channel is free for others once its last samples have played.
    int channel = ChannelOf(voice);
    if (channel >= 0) _owners[static_cast<std::size_t>(channel)] = 0;
}

void MixerAudioBackend::DeviceSetPaused(AudioVoice& voice) { ApplyPause(voice); }

void MixerAudioBackend::DeviceSetVolume(AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(voice.volume));
}

void MixerAudioBackend::DeviceSetLoop(AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0 || voice.loop || !_loopingOnDevice[static_cast<std::size_t>(channel)]) return;
    // The device plays this pass about one buffer behind the clock.
    double remaining = std::max(0.0, static_cast<double>(voice.length) - voice.position);
    Mix_ExpireChannel(channel, static_cast<int>(remaining * 1000.0) + _bufferMilliseconds);
}

void MixerAudioBackend::DeviceSetApplicationPaused() {
    for (const AudioVoice& voice : Voices()) ApplyPause(voice);
}

void MixerAudioBackend::DeviceFrame() {
    // A looping voice whose channel fell silent (it started looping late, or its channel
    // was taken) starts over on the device, on a free channel only: looping voices do
    // not take channels from each other frame after frame.
    for (AudioVoice& voice : MutableVoices()) {
        if (!voice.loop || voice.paused || ApplicationPaused() || !voice.clip) continue;
        int channel = ChannelOf(voice);
        if (channel >= 0 && Mix_Playing(channel)) continue;
        if (channel >= 0) _owners[static_cast<std::size_t>(channel)] = 0;
        voice.deviceHandle = -1;
        if (Mix_Chunk* chunk = Decode(*voice.clip)) StartOnChannel(voice, *chunk, false);
    }
}

}  // namespace engine
