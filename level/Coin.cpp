/*
 * Carries out a pickup in one call: Interact clones the effect at the touched collider, adds to
 * the coin value, plays the chime and destroys the coin's object. The effect clone is given no
 * parent here, so it does not go with the coin.
 */
#include "level/Coin.h"

#include <limits>

#include "audio/AudioSettings.h"
#include "audio/AudioUtils.h"
#include "platform/render/Camera.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Coin, "Coin");

void Coin::Interact(Game::Player&, const HitInfo& hit) {
    // Effect, count, sound, removal: in that order.
    if (_effect && hit.other) {
        engine::SceneObject& effect = engine::Clone(*_effect, hit.other->GetTransform().Position(), engine::math::Identity());
        effect.SetActive(true);  // effect templates are kept inactive; a burst plays when enabled
    }
    if (auto* coins = _coins.Item()) {
        const int balance = coins->Get();
        coins->Set(balance < std::numeric_limits<int>::max() ? balance + 1 : balance);  // a full purse stays full
    }

    if (Tavrin::Audio::AudioSettings::IsEnable(static_cast<int>(Tavrin::Audio::AudioType::SoundEffect))) {
        engine::Camera* camera = engine::Camera::Main();
        engine::Vector3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
        engine::AudioSource& source = AudioUtils::PlayClipAtPoint(_clip.Get(), at, true);
        // As a child of the camera the source keeps its distance from it while the camera moves;
        // without a camera the sound is placed at the coin instead.
        if (camera) source.GetTransform().SetParent(&camera->GetTransform());
        source.SetVolume(0.35f);
        source.SetClip(_clip.Get());
        source.Play();
    }
    engine::Destroy(Owner());
}
