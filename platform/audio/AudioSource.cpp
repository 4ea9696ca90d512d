/*
 * Drives one backend voice per source, held only as an id. Play replaces the voice, the setters
 * and pause calls pass changes on to it, and the queries look it up afresh each time, because a
 * voice can end on the backend's clock without the source being told. Without an installed audio
 * module the settings are still kept, but nothing plays.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::_clip);
    f.Add("volume", &AudioSource::_volume);
    f.Add("loop", &AudioSource::_loop);
    f.Add("playOnAwake", &AudioSource::_playOnAwake);
}

namespace {
AudioBackend* InstalledBackend() {
    AudioModule* module = AudioModule::Current();
    return module ? &module->Backend() : nullptr;
}
}  // namespace

// ---- Settings

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again returns early, so a playing voice is not cut off.
    if (clip == _clip.Get()) return;
    StopVoice();
    _clip = clip;
}

// Clamped on reading too, because DescribeFields binds the raw field: a stored 1.5 is used as 1.
float AudioSource::Volume() const { return std::clamp(_volume, 0.0f, 1.0f); }

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = InstalledBackend()) backend->SetVolume(_voice, _volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioBackend* backend = InstalledBackend()) backend->SetLoop(_voice, loop);
}

// ---- Playing

bool AudioSource::CanPlay() const {
    // Not IsActiveAndEnabled: another component's OnCreate may play this source before
    // the activation that is under way has reached its OnEnable.
    return Enabled() && Owner().ActiveInHierarchy() && !IsBeingDestroyed() && !Owner().IsBeingDestroyed();
}

void AudioSource::Play() {
    if (!CanPlay()) {
        Log::Warning("The audio source on '{0}' is disabled or its object is inactive; Play is ignored", Name());
        return;
    }
    // Stops the old voice before the clip and backend checks, so a Play that then fails still
    // leaves the source silent. A Play refused by CanPlay never gets this far.
    StopVoice();
    AudioClip* clip = _clip.Get();
    if (!clip) {
        Log::Warning("The audio source on '{0}' has no clip to play", Name());
        return;
    }
    AudioBackend* backend = InstalledBackend();
    if (!backend) {
        Log::Warning("The audio source on '{0}' cannot play: no audio is installed", Name());
        return;
    }
    _voice = backend->Play(*clip, Volume(), _loop);
}

void AudioSource::Stop() { StopVoice(); }

// The id is cleared even when no backend is left, so later calls cannot refer to the old voice.
void AudioSource::StopVoice() {
    if (_voice == 0) return;
    if (AudioBackend* backend = InstalledBackend()) backend->Stop(_voice);
    _voice = 0;
}

void AudioSource::Pause() {
    if (AudioBackend* backend = InstalledBackend()) backend->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = InstalledBackend()) backend->SetPaused(_voice, false);
}

// After a clip runs out, _voice still holds its old id; Find then returns null, which reads as not
// playing.
bool AudioSource::IsPlaying() const {
    AudioBackend* backend = InstalledBackend();
    const AudioVoice* voice = backend ? backend->Find(_voice) : nullptr;
    return voice && !voice->paused;
}

float AudioSource::Time() const {
    AudioBackend* backend = InstalledBackend();
    const AudioVoice* voice = backend ? backend->Find(_voice) : nullptr;
    return voice ? static_cast<float>(voice->position) : 0.0f;
}

// ---- Lifecycle

void AudioSource::OnEnable() {
    if (_awoken) return;
    // Set before playOnAwake is looked at, so switching that on after the first enable starts
    // nothing at later ones.
    _awoken = true;
    // The IsPlaying check keeps a clip that another component's OnCreate has already started from
    // being restarted.
    if (_playOnAwake && _clip && !IsPlaying()) Play();
}

void AudioSource::OnDisable() { StopVoice(); }

void AudioSource::OnDestroy() { StopVoice(); }

}  // namespace engine
