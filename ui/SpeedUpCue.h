#pragma once
// Game::SpeedUpCue: a brief banner when the ball's speed factor steps up: it pops in,
// holds, and fades, in game time (a pause holds it). The tube's change of background
// every twenty seconds is a separate thing and stays as it is.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "run/Player.h"

namespace Game {

class SpeedUpCue : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<SpeedUpCue>& f) {
        f.Add("_player", &SpeedUpCue::_player);
        f.Add("_banner", &SpeedUpCue::_banner);
        f.Add("_seconds", &SpeedUpCue::_seconds);
    }

    // Whether the banner is showing now.
    bool Showing() const { return _left > 0.0f; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Draw();

    engine::Ref<Player> _player;
    engine::Ref<engine::CanvasGroup> _banner;
    float _seconds = 1.6f;
    float _left = 0.0f;
    float _lastFactor = 0.0f;
};

}  // namespace Game
