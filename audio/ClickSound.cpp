/*
 * Subscribes to the shared button event while enabled; each click passes the clip and switch
 * checks, then plays on its own temporary object.
 */
#include "audio/ClickSound.h"

#include "audio/AudioSettings.h"
#include "audio/AudioUtils.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ClickSound, "ClickSound");

void ClickSound::OnEnable() {
    _clicked = engine::Button::AnyClicked().Subscribe([this](engine::Button& button) { ButtonOnClicked(button); });
}

void ClickSound::ButtonOnClicked(engine::Button&) {
    if (!_clip) return;
    if (!Tavrin::Audio::AudioSettings::IsEnable(static_cast<int>(Tavrin::Audio::AudioType::SoundEffect))) return;
    engine::Camera* camera = engine::Camera::Main();
    engine::Vector3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
    engine::AudioSource& source = AudioUtils::PlayClipAtPoint(_clip.Get(), at, true);
    // PlayClipAtPoint takes no volume and has already started the clip, so the level is set on the
    // returned source.
    source.SetVolume(_volume);
}
