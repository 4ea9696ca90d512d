/*
 * Runs the platform's OpenMixerLibrary once and gives every caller that one outcome.
 */
#include "platform/audio/MixerLibrary.h"

#include <mutex>

namespace engine {

const MixerLibrary* MixerLibrary::Load(std::string& problem) {
    static std::once_flag once;
    static MixerLibrary mix;
    static const MixerLibrary* loaded = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        if (OpenMixerLibrary(mix, failure)) loaded = &mix;
    });
    // A failure is kept too: later calls report the same text without another try.
    if (!loaded) problem = failure;
    return loaded;
}

}  // namespace engine
