#pragma once
// Coin: collected on the player's touch: the pickup effect, one more coin in the stored
// count (its listeners are told before the sound starts), the chime, and the coin is gone.
// Coins taken in a row (each within `STREAK_SECONDS` of the one before) chime a step
// higher each, through `_streakClips` when content gives them (the first is the chime of
// a coin on its own); without them every coin plays `_clip`.

#include "level/HitInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "values/ValueField.h"

#include <vector>

namespace Game {
class Player;
}

class Coin : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<Coin>& f) {
        f.Add("_effect", &Coin::_effect);
        f.Add("_clip", &Coin::_clip);
        f.Add("_coins", &Coin::_coins);
        f.Add("_streakClips", &Coin::_streakClips);
    }
    static constexpr float STREAK_SECONDS = 0.6f;
    // The clip for the coin that makes a row of `inRow` (1 for a coin on its own).
    engine::AudioClip* ClipFor(int inRow) const;

    // The player is not consulted.
    void Interact(Game::Player& player, const HitInfo& hit);

private:
    engine::Ref<engine::SceneObject> _effect;  // may be empty
    engine::Ref<engine::AudioClip> _clip;
    std::vector<engine::Ref<engine::AudioClip>> _streakClips;
    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coins{"COINS"};
};
