/*
 * Fills the mixer's function table from the shared SDL2_mixer library, looking up each function by
 * its exported name.
 */
#include "platform/audio/MixerLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

bool Opened(SharedLibrary& library, MixerLibrary& mix) {
    // The chain stops at the first lookup that fails, which can leave `mix` partly filled;
    // MixerLibrary::Load then returns null instead of handing that table out.
    return library.Opened() && library.Find("Mix_Init", mix.Init) && library.Find("Mix_Quit", mix.Quit) &&
           library.Find("Mix_OpenAudio", mix.OpenAudio) && library.Find("Mix_CloseAudio", mix.CloseAudio) &&
           library.Find("Mix_QuerySpec", mix.QuerySpec) && library.Find("Mix_AllocateChannels", mix.AllocateChannels) &&
           library.Find("Mix_LoadWAV_RW", mix.LoadWAV_RW) && library.Find("Mix_FreeChunk", mix.FreeChunk) &&
           library.Find("Mix_PlayChannelTimed", mix.PlayChannelTimed) && library.Find("Mix_HaltChannel", mix.HaltChannel) &&
           library.Find("Mix_ExpireChannel", mix.ExpireChannel) && library.Find("Mix_Playing", mix.Playing) &&
           library.Find("Mix_Pause", mix.Pause) && library.Find("Mix_Resume", mix.Resume) && library.Find("Mix_Volume", mix.Volume);
}

}  // namespace

bool OpenMixerLibrary(MixerLibrary& mix, std::string& failure) {
    // Static, because the pointers put into `mix` are called long after this function has
    // returned.
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    if (Opened(library, mix)) return true;
    failure = "SDL2_mixer: " + library.Problem();
    return false;
}

}  // namespace engine
