/*
 * While enabled, mirrors the tally's coin count into a text. Each coin event rewrites the number
 * and restarts a countdown, from which the frame update derives the size of the pop.
 */
#include "ui/RunCoinsCounter.h"

#include <string>

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(RunCoinsCounter, "RunCoinsCounter");

void RunCoinsCounter::OnEnable() {
    if (!_tally) return;
    _collected = _tally->CoinCollected.Subscribe([this](int coins) {
        Show(coins);
        _popLeft = _popSeconds;
    });
    Show(_tally->CoinsThisRun());
}

void RunCoinsCounter::OnDisable() {
    _collected.Reset();
    _popLeft = 0.0f;
    // With no time left this writes scale 1, so a pop cut short does not stay enlarged.
    OnUpdate();
}

void RunCoinsCounter::Show(int coins) {
    if (_text) _text->SetText(std::to_string(coins));
}

float RunCoinsCounter::PopScale() const {
    if (_popSeconds <= 0.0f || _popLeft <= 0.0f) return 1.0f;
    // Up at once, then back to rest along a smooth curve.
    const float share = _popLeft / _popSeconds;
    // At the default 1.35, half the time left gives 1 + 0.35 * 0.25 = 1.0875.
    return 1.0f + (_popScale - 1.0f) * share * share;
}

void RunCoinsCounter::OnUpdate() {
    engine::Transform& target = _pop ? *_pop : GetTransform();
    target.SetLocalScale(engine::Vector3(PopScale(), PopScale(), 1.0f));
    if (_popLeft > 0.0f) _popLeft -= engine::Time::UnscaledDeltaTime();
}

}  // namespace Game
