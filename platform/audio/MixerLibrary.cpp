/*
 * Fills one process-wide table of SDL2_mixer function pointers and hands out its address. The
 * browser build copies the linked functions into it; elsewhere each pointer is looked up by name
 * in a shared library. Either way the filling happens inside one std::call_once, so threads that
 * ask at the same time share one attempt, and a failure is remembered and reported again instead
 * of being retried.
 */
#include "platform/audio/MixerLibrary.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
MixerLibrary Linked() {
    // Positional: the order must match the member order in MixerLibrary.
    return {&Mix_Init,   &Mix_Quit,           &Mix_OpenAudio,      &Mix_CloseAudio, &Mix_QuerySpec,
            &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,
            &Mix_ExpireChannel, &Mix_Playing, &Mix_Pause, &Mix_Resume, &Mix_Volume};
}
#else
// Stops at the first name that is not found, so `mix` may be left partly filled; Load publishes
// its address only on true.
bool Opened(SharedLibrary& library, MixerLibrary& mix) {
    return library.Opened() && library.Find("Mix_Init", mix.Init) && library.Find("Mix_Quit", mix.Quit) &&
           library.Find("Mix_OpenAudio", mix.OpenAudio) && library.Find("Mix_CloseAudio", mix.CloseAudio) &&
           library.Find("Mix_QuerySpec", mix.QuerySpec) && library.Find("Mix_AllocateChannels", mix.AllocateChannels) &&
           library.Find("Mix_LoadWAV_RW", mix.LoadWAV_RW) && library.Find("Mix_FreeChunk", mix.FreeChunk) &&
           library.Find("Mix_PlayChannelTimed", mix.PlayChannelTimed) && library.Find("Mix_HaltChannel", mix.HaltChannel) &&
           library.Find("Mix_ExpireChannel", mix.ExpireChannel) && library.Find("Mix_Playing", mix.Playing) &&
           library.Find("Mix_Pause", mix.Pause) && library.Find("Mix_Resume", mix.Resume) && library.Find("Mix_Volume", mix.Volume);
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& problem) {
    static std::once_flag once;
    static MixerLibrary mix;
    static const MixerLibrary* loaded = nullptr;
    static std::string failure;
    std::call_once(once, [] {
#ifdef __EMSCRIPTEN__
        mix = Linked();
        loaded = &mix;
#else
        // Static, so that it outlives this lambda along with the pointers taken from it.
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
        if (Opened(library, mix)) loaded = &mix;
        else failure = "SDL2_mixer: " + library.Problem();
#endif
    });
    if (!loaded) problem = failure;
    return loaded;
}

}  // namespace engine
