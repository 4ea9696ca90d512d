#include "platform/audio/MixerLibrary.h"

namespace engine {

// The page links the mixer: its functions are there from the start.
bool OpenMixerLibrary(MixerLibrary& mix, std::string&) {
    mix = {&Mix_Init,   &Mix_Quit,           &Mix_OpenAudio,      &Mix_CloseAudio, &Mix_QuerySpec,
           &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,
           &Mix_ExpireChannel, &Mix_Playing, &Mix_Pause, &Mix_Resume, &Mix_Volume};
    return true;
}

}  // namespace engine
