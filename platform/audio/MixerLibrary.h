#pragma once
// MixerLibrary: the SDL2_mixer functions that the mixer backend calls. On the desktop the
// library is opened with the sound device, on the device's background thread, instead of
// with the program: it brings some thirty decoder and sound-server libraries with it,
// whose loading and linking would otherwise hold up the first frame. In the browser the
// mixer is part of the page and the functions are its own.

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;

    // The functions, loaded on the first call (from any thread; once), or null with
    // `problem` set when the library is missing.
    static const MixerLibrary* Load(std::string& problem);
};

// Fills in `mix` with the library's functions, or sets `failure` and returns false. Each
// platform has its own (DesktopMixerLibrary.cpp, WebMixerLibrary.cpp); Load calls it once.
bool OpenMixerLibrary(MixerLibrary& mix, std::string& failure);

}  // namespace engine
