#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/BackgroundJob.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// The mixer's functions, from when the device's opening has loaded them on.
const MixerLibrary* mix = nullptr;

constexpr int Frequency = 44100;
constexpr int BufferSamples = 1024;

void FreeChunk(void* chunk) { mix->FreeChunk(static_cast<Mix_Chunk*>(chunk)); }

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::string ClipName(const AudioClip& clip) {
    if (auto path = Resources::PathOf(clip)) return *path;
    return clip.Name().empty() ? std::string("(unnamed clip)") : clip.Name();
}

}  // namespace

// ---- Work away from the frame thread: opening the device, decoding long clips

namespace {

Mix_Chunk* DecodeBytes(const std::vector<std::uint8_t>& bytes) {
    return mix->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

}  // namespace

struct MixerAudioBackend::Opening {
    bool ok = false;
    std::string problem;
    std::shared_ptr<BackgroundJob> job;

    void Run() {
        Open();
        SDL_TLSCleanup();  // SDL's state for this thread (its error text), which is not SDL's own
    }

    void Open() {
        const MixerLibrary* library = MixerLibrary::Load(problem);
        if (!library) return;
        mix = library;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            problem = SDL_GetError();
            return;
        }
        mix->Init(MIX_INIT_OGG);
        if (mix->OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, BufferSamples) == 0) {
            ok = true;
            return;
        }
        problem = SDL_GetError();
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

struct MixerAudioBackend::Decoding {
    Ref<AudioClip> clip;  // never touched off the frame thread: only carried back
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    std::string problem;
    std::shared_ptr<BackgroundJob> job;

    void Run() {
        chunk = DecodeBytes(bytes);
        if (!chunk) problem = SDL_GetError();
        bytes = {};
        SDL_TLSCleanup();
    }
};

// ---- Opening and closing the device

// SDL tries its sound drivers in turn. Its ALSA driver takes a tenth of a second to give
// up on a machine without sound cards, and closing it waits as long again: where there
// are none (no /dev/snd) and nobody chose a driver, ALSA is left out of the turns (a sound
// server, which ALSA would only lead to, is tried all the same).
bool MixerAudioBackend::SkipAlsa() {
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER)) return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error)) return false;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "alsa" || name == "disk" || name == "dummy") continue;  // the last two only when asked for
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (drivers.empty()) drivers = "none";
    return SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str()) == SDL_TRUE;
}

MixerAudioBackend::MixerAudioBackend() : _opening(std::make_unique<Opening>()) {
    _driversChosen = SkipAlsa();
    Opening* opening = _opening.get();
    _opening->job = std::make_shared<BackgroundJob>([opening] { opening->Run(); });
    BackgroundJob::Start(_opening->job);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() { Close(); }

void MixerAudioBackend::WaitForDevice() {
    if (_opening) _opening->job->Finish();
    for (const auto& decoding : _decoding) decoding->job->Finish();
    Collect();
}

void MixerAudioBackend::Collect() {
    if (_opening && _opening->job->TryFinish()) {
        std::unique_ptr<Opening> opening = std::move(_opening);
        if (_driversChosen) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opening->ok) {
            Log::Warning("Audio: no sound device ({0}); the game runs without sound", opening->problem);
            return;
        }
        UseDevice();
        StartLateVoices();
    }
    bool decoded = false;
    for (auto& decoding : _decoding) {
        if (!decoding->job->TryFinish()) continue;
        AudioClip* clip = decoding->clip.Get();
        if (clip && decoding->chunk) {
            UseDecoded(*clip, decoding->chunk);
            decoded = true;
        } else if (decoding->chunk) {
            mix->FreeChunk(decoding->chunk);  // the clip has gone meanwhile
        } else if (clip) {
            Log::Error("Audio: the clip '{0}' cannot be decoded ({1}); it plays silently", ClipName(*clip), decoding->problem);
            _undecodable.emplace_back(*clip);
        }
        decoding.reset();
    }
    std::erase(_decoding, nullptr);
    if (decoded) StartLateVoices();
}

void MixerAudioBackend::UseDevice() {
    _deviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    int frequency = Frequency, channels = 2;
    Uint16 format = 0;
    mix->QuerySpec(&frequency, &format, &channels);
    _bufferMilliseconds = BufferSamples * 1000 / std::max(frequency, 1);
    int count = mix->AllocateChannels(ChannelCount);
    _owners.assign(static_cast<std::size_t>(count), 0);
    _loopingOnDevice.assign(static_cast<std::size_t>(count), false);
    Log::Info("Audio: SDL2_mixer on the '{0}' driver, {1} Hz, {2} channels", _driver, frequency, count);
}

// Voices that began before their sound could reach the device: short clips that are
// still near their start begin now; looping ones start over at the next frame.
void MixerAudioBackend::StartLateVoices() {
    if (!_deviceOpen) return;
    for (AudioVoice& voice : MutableVoices()) {
        if (voice.loop || voice.paused || !voice.clip || ChannelOf(voice) >= 0 || voice.position > LateStartLimit) continue;
        if (Mix_Chunk* chunk = Decode(*voice.clip)) StartOnChannel(voice, *chunk, true);
    }
}

void MixerAudioBackend::Close() {
    // Work under way ends first; work not begun never runs. The device may have opened
    // after the last frame took notice.
    for (const auto& decoding : _decoding) decoding->job->Cancel();
    if (_opening) {
        _opening->job->Cancel();
        if (_driversChosen) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        _deviceOpen = _deviceOpen || _opening->ok;
        _opening.reset();
    }
    if (!_deviceOpen) return;
    for (const auto& decoding : _decoding)
        if (decoding->chunk) mix->FreeChunk(decoding->chunk);
    _decoding.clear();
    mix->HaltChannel(-1);
    // Decoded forms are in this device's sample format; a later device decodes again.
    for (const Ref<AudioClip>& ref : _decoded) {
        if (AudioClip* clip = ref.Get(); clip && clip->releaseDecoded == &FreeChunk) {
            FreeChunk(clip->decoded);
            clip->decoded = nullptr;
            clip->releaseDecoded = nullptr;
        }
    }
    _decoded.clear();
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _deviceOpen = false;
}

// ---- Clips and channels

Mix_Chunk* MixerAudioBackend::Decode(AudioClip& clip) {
    if (!_deviceOpen) return nullptr;
    if (clip.decoded && clip.releaseDecoded == &FreeChunk) return static_cast<Mix_Chunk*>(clip.decoded);
    if (std::find(_undecodable.begin(), _undecodable.end(), &clip) != _undecodable.end()) return nullptr;
    if (clip.Bytes().size() <= LargeClipBytes) return DecodeNow(clip);
    auto asked = [&](const auto& decoding) { return decoding->clip == &clip; };
    if (std::none_of(_decoding.begin(), _decoding.end(), asked)) {
        auto decoding = std::make_unique<Decoding>();
        decoding->clip = clip;
        decoding->bytes = clip.Bytes();
        Decoding* work = decoding.get();
        decoding->job = std::make_shared<BackgroundJob>([work] { work->Run(); }, BackgroundJob::Memory::LeavesFreedMemory);
        BackgroundJob::Start(decoding->job);
        _decoding.push_back(std::move(decoding));
    }
    return nullptr;
}

Mix_Chunk* MixerAudioBackend::DecodeNow(AudioClip& clip) {
    Mix_Chunk* chunk = DecodeBytes(clip.Bytes());
    if (!chunk) {
        Log::Error("Audio: the clip '{0}' cannot be decoded ({1}); it plays silently", ClipName(clip), SDL_GetError());
        _undecodable.emplace_back(clip);
        return nullptr;
    }
    UseDecoded(clip, chunk);
    return chunk;
}

void MixerAudioBackend::UseDecoded(AudioClip& clip, Mix_Chunk* chunk) {
    if (clip.decoded && clip.releaseDecoded) clip.releaseDecoded(clip.decoded);
    clip.decoded = chunk;
    clip.releaseDecoded = &FreeChunk;
    _decoded.emplace_back(clip);
}

int MixerAudioBackend::ChannelOf(const AudioVoice& voice) const {
    int channel = voice.deviceHandle;
    if (channel < 0 || channel >= static_cast<int>(_owners.size())) return -1;
    return _owners[static_cast<std::size_t>(channel)] == voice.id ? channel : -1;
}

bool MixerAudioBackend::OnDevice(AudioVoiceId id) const {
    const AudioVoice* voice = Find(id);
    int channel = voice ? ChannelOf(*voice) : -1;
    return channel >= 0 && mix->Playing(channel);
}

int MixerAudioBackend::TakeChannel(bool loop, bool mayTakeOver) {
    if (loop) {
        for (int channel = 0; channel < LoopChannelCount; ++channel)
            if (_owners[static_cast<std::size_t>(channel)] == 0 && !mix->Playing(channel)) return channel;
    }
    // Short clips' channels: a silent one, else the one whose clip started first (voice
    // ids count up; a clip that ended on its clock and plays out its last samples is the
    // oldest of all).
    int oldest = -1;
    for (int channel = LoopChannelCount; channel < static_cast<int>(_owners.size()); ++channel) {
        if (!mix->Playing(channel)) return channel;
        AudioVoiceId owner = _owners[static_cast<std::size_t>(channel)];
        if (oldest < 0 || owner < _owners[static_cast<std::size_t>(oldest)]) oldest = channel;
    }
    if (!mayTakeOver || oldest < 0) return -1;
    mix->HaltChannel(oldest);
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
    mix->Volume(channel, MixerVolume(voice.volume));
    if (mix->PlayChannelTimed(channel, &chunk, voice.loop ? -1 : 0, -1) < 0) {
        Log::Warning("Audio: a channel did not start ({0})", SDL_GetError());
        return;
    }
    Claim(channel, voice);
    _loopingOnDevice[static_cast<std::size_t>(channel)] = voice.loop;
    ApplyPause(voice);
}

void MixerAudioBackend::ApplyPause(const AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (voice.paused || ApplicationPaused()) mix->Pause(channel);
    else mix->Resume(channel);
}

// ---- The device side of voice changes

void MixerAudioBackend::DeviceStart(AudioVoice& voice) {
    if (Mix_Chunk* chunk = Decode(*voice.clip)) StartOnChannel(voice, *chunk, true);
}

void MixerAudioBackend::DeviceStop(AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    mix->HaltChannel(channel);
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
    if (channel >= 0) mix->Volume(channel, MixerVolume(voice.volume));
}

void MixerAudioBackend::DeviceSetLoop(AudioVoice& voice) {
    int channel = ChannelOf(voice);
    if (channel < 0 || voice.loop || !_loopingOnDevice[static_cast<std::size_t>(channel)]) return;
    // The device plays this pass about one buffer behind the clock.
    double remaining = std::max(0.0, static_cast<double>(voice.length) - voice.position);
    mix->ExpireChannel(channel, static_cast<int>(remaining * 1000.0) + _bufferMilliseconds);
}

void MixerAudioBackend::DeviceSetApplicationPaused() {
    for (const AudioVoice& voice : Voices()) ApplyPause(voice);
}

void MixerAudioBackend::DeviceFrame() {
    Collect();
    if (!_deviceOpen) return;
    // A looping voice whose channel fell silent (it started looping late, or its channel
    // was taken) starts over on the device, on a free channel only: looping voices do
    // not take channels from each other frame after frame.
    for (AudioVoice& voice : MutableVoices()) {
        if (!voice.loop || voice.paused || ApplicationPaused() || !voice.clip) continue;
        int channel = ChannelOf(voice);
        if (channel >= 0 && mix->Playing(channel)) continue;
        if (channel >= 0) _owners[static_cast<std::size_t>(channel)] = 0;
        voice.deviceHandle = -1;
        if (Mix_Chunk* chunk = Decode(*voice.clip)) StartOnChannel(voice, *chunk, false);
    }
}

}  // namespace engine
