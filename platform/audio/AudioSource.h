#pragma once
// AudioSource: plays a clip, once or looping, on the installed audio backend.
//
//   auto& source = object.AddComponent<AudioSource>();
//   source.SetClip(Resources::Load<AudioClip>("sound/coin"));
//   source.Play();
//
// In a scene file (every field optional):
//   { "type": "AudioSource", "clip": { "asset": "music/theme" }, "volume": 0.6,
//     "loop": true, "playOnAwake": true }
//
// Timing is real time, not game time (AudioBackend.h): the time scale neither slows nor
// stops a sound, so sound effects run their course while the game is paused by time
// scale 0; an application pause holds every sound. IsPlaying is true from Play until the
// clip has played through (a looping clip: until Stop) and false while paused.
//
// Lifetime: a source that is disabled, whose object goes inactive or that is destroyed
// stops. With playOnAwake (the default) it plays its clip the first time it becomes
// active and enabled; later activations do not play again. Play on a disabled source or
// on an inactive object logs a warning and does nothing.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    static void DescribeFields(FieldList<AudioSource>& f);

    AudioClip* Clip() const { return _clip.Get(); }
    // Another clip stops what the source is playing.
    void SetClip(AudioClip* clip);
    // 0..1; a value from a file outside that range is clamped when used.
    float Volume() const;
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    // Also changes a voice that is playing (AudioBackend::SetLoop).
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // Plays the clip from its beginning (again, when it was playing).
    void Play();
    // Stops; the next Play starts from the beginning.
    void Stop();
    // Holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when nothing plays or is paused.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay() const;
    void StopVoice();

    Ref<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    AudioVoiceId _voice = 0;
    bool _awoken = false;  // the first enable has happened
};

}  // namespace engine
