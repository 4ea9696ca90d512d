#include "ui/SpeedUpCue.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(SpeedUpCue, "SpeedUpCue");

// Coming back (after a continue), the speed as it is now is no news.
void SpeedUpCue::OnEnable() {
    _lastFactor = _player ? _player->timeRemaining : 0.0f;
    _left = 0.0f;
    Draw();
}

void SpeedUpCue::OnUpdate() {
    if (_player) {
        if (_player->timeRemaining > _lastFactor && _player->Active) _left = _seconds;
        _lastFactor = _player->timeRemaining;
    }
    Draw();
    _left = std::max(0.0f, _left - engine::Time::DeltaTime());
}

void SpeedUpCue::Draw() {
    if (!_banner) return;
    const float shown = _seconds - _left;
    float alpha = 0.0f;
    float scale = 1.0f;
    if (_left > 0.0f) {
        const float in = std::min(1.0f, shown / 0.15f);       // pops in over 0.15 s
        const float out = std::min(1.0f, _left / 0.4f);       // fades over its last 0.4 s
        alpha = std::min(in, out);
        scale = 1.0f + 0.25f * (1.0f - in);
    }
    _banner->SetAlpha(alpha);
    _banner->GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

}  // namespace Game
