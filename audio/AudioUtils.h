#pragma once
// AudioUtils: one-shot clips on temporary objects.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"

class AudioUtils {
public:
    // Plays `clip` once on a new object "Clip" at `position`; with autoDestroy the object
    // goes after the clip's length (at the end of the frame when there is no clip). Returns the source that plays it. The switches are
    // not consulted: callers ask AudioSettings first.
    static engine::AudioSource& PlayClipAtPoint(engine::AudioClip* clip, engine::Vector3 position, bool autoDestroy);
};
