/*
 * Keeps the list of voices and their playing positions, and calls the Device functions when
 * something changes. Play adds a voice and returns its id, by which the other calls find it again;
 * Advance moves the positions on and drops voices that have ended or lost their clip. Stop and the
 * setters ignore an id whose voice is gone.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/time/Time.h"

namespace engine {

AudioVoiceId AudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    AudioVoice& voice = _voices.emplace_back();
    voice.id = ++_lastId;
    voice.clip = clip;
    voice.length = clip.Length();
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.loop = loop;
    // Comes last, so that the device is given a voice with its clip, volume and loop already set.
    DeviceStart(voice);
    return voice.id;
}

void AudioBackend::Stop(AudioVoiceId id) {
    auto found = std::find_if(_voices.begin(), _voices.end(), [id](const AudioVoice& v) { return v.id == id; });
    if (found == _voices.end()) return;
    DeviceStop(*found);
    _voices.erase(found);
}

void AudioBackend::SetPaused(AudioVoiceId id, bool paused) {
    AudioVoice* voice = FindMutable(id);
    if (!voice || voice->paused == paused) return;
    voice->paused = paused;
    DeviceSetPaused(*voice);
}

void AudioBackend::SetVolume(AudioVoiceId id, float volume) {
    AudioVoice* voice = FindMutable(id);
    if (!voice) return;
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    DeviceSetVolume(*voice);
}

void AudioBackend::SetLoop(AudioVoiceId id, bool loop) {
    AudioVoice* voice = FindMutable(id);
    if (!voice || voice->loop == loop) return;
    voice->loop = loop;
    DeviceSetLoop(*voice);
}

const AudioVoice* AudioBackend::Find(AudioVoiceId id) const {
    return const_cast<AudioBackend*>(this)->FindMutable(id);
}

AudioVoice* AudioBackend::FindMutable(AudioVoiceId id) {
    // Advance sets the id to 0 on voices it is about to erase, so 0 must not find one.
    if (id == 0) return nullptr;
    for (AudioVoice& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

void AudioBackend::Advance(double realSeconds) {
    // While the application is paused the positions stand still, but DeviceFrame still runs.
    if (!_applicationPaused) {
        for (AudioVoice& voice : _voices) {
            if (!voice.clip) {  // the clip was unloaded under it
                DeviceStop(voice);
                // Only marked here, because erasing inside the loop would invalidate its
                // iteration.
                voice.id = 0;
                continue;
            }
            if (voice.paused) continue;
            voice.position += realSeconds;
            // The tolerance lets a voice end although summed frame times fall just short of its
            // length.
            if (!voice.loop && voice.position >= voice.length - Time::Tolerance) {
                DeviceEnd(voice);
                voice.id = 0;
            } else if (voice.loop) {
                // Keeps the overshoot: at length 2, position 2.5 becomes 0.5. A zero length would
                // make fmod return NaN.
                voice.position = voice.length > 0.0f ? std::fmod(voice.position, static_cast<double>(voice.length)) : 0.0;
            }
        }
        std::erase_if(_voices, [](const AudioVoice& voice) { return voice.id == 0; });
    }
    DeviceFrame();
}

void AudioBackend::SetApplicationPaused(bool paused) {
    if (paused == _applicationPaused) return;
    _applicationPaused = paused;
    DeviceSetApplicationPaused();
}

}  // namespace engine
