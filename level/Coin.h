#pragma once
// Coin: collected on the player's touch: the pickup effect, one more coin in the stored
// count (its listeners are told before the sound starts), the chime, and the coin is gone.

#include "level/HitInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "values/ValueField.h"

namespace Game {
class Player;
}

class Coin : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<Coin>& f) {
        f.Add("_effect", &Coin::_effect);
        f.Add("_clip", &Coin::_clip);
        f.Add("_coins", &Coin::_coins);
    }

    // The player is not consulted.
    void Interact(Game::Player& player, const HitInfo& hit);

private:
    engine::Ref<engine::SceneObject> _effect;  // may be empty
    engine::Ref<engine::AudioClip> _clip;
    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coins{"COINS"};
};
