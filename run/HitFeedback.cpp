#include "run/HitFeedback.h"

#include <cmath>

#include "audio/Vibration.h"
#include "platform/input/Haptics.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(HitFeedback, "HitFeedback");

void HitFeedback::OnEnable() {
    if (_player) _lifeLost = _player->LifeLost.Subscribe([this](int livesLeft) { PlayerOnLifeLost(livesLeft); });
    if (_flash) {
        engine::Color colour = _flash->GetColor();
        colour.a = 0.0f;
        _flash->SetColor(colour);
    }
}

void HitFeedback::OnDisable() {
    _lifeLost.Reset();
    MoveTo(engine::Vector2(0.0f));
    _shakeLeft = 0.0f;
}

void HitFeedback::PlayerOnLifeLost(int livesLeft) {
    const bool last = livesLeft <= 0;
    _shakeLeft = _shakeSeconds;
    _shakeTime = 0.0f;
    _amplitude = last ? _deathShakeAmplitude : _shakeAmplitude;
    _flashLeft = _flashSeconds;
    OnUpdate();
    Vibrate(last ? _deathVibrateMilliseconds : _vibrateMilliseconds, last ? 1.0f : 0.6f);
}

void HitFeedback::Vibrate(int milliseconds, float strength) {
    Tavrin::ObjectEssentials::IValue<bool>* on = _vibration.Item();
    if (on && !on->Get()) return;
    Vibration::Vibrate(static_cast<std::int64_t>(milliseconds));
    engine::Haptics::Rumble(strength, milliseconds);
}

float HitFeedback::FlashAlpha() const { return _flash ? _flash->GetColor().a : 0.0f; }

void HitFeedback::OnUpdate() {
    if (!_flash) return;
    engine::Color colour = _flash->GetColor();
    const float share = _flashSeconds > 0.0f ? std::max(0.0f, _flashLeft / _flashSeconds) : 0.0f;
    colour.a = _flashAlpha * share * share;  // a quick fall first, a soft tail after
    _flash->SetColor(colour);
    _flashLeft -= engine::Time::UnscaledDeltaTime();
}

// Two sines of unrelated rates make a shake that never repeats a pattern, with no draw
// from the game's random numbers, which the tiles' choice depends on.
void HitFeedback::OnPhysicsStep() {
    if (_shakeLeft <= 0.0f) {
        MoveTo(engine::Vector2(0.0f));
        return;
    }
    const float dt = engine::Time::FixedDeltaTime();
    _shakeTime += dt;
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    const float envelope = _shakeSeconds > 0.0f ? _shakeLeft / _shakeSeconds : 0.0f;
    constexpr float tau = 6.2831853f;
    const engine::Vector2 wanted = _amplitude * envelope *
                                   engine::Vector2(std::sin(tau * 23.0f * _shakeTime), std::sin(tau * 17.0f * _shakeTime + 1.3f));
    MoveTo(wanted);
}

// The shake's place is kept apart from where the camera rests, so that it comes back to
// that exact place when the shake ends (adding and taking back offsets would not, in
// floating point).
void HitFeedback::MoveTo(engine::Vector2 offset) {
    if (offset == _applied) return;
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    if (_applied == engine::Vector2(0.0f)) _rest = {position.x, position.y};
    const bool resting = offset == engine::Vector2(0.0f);
    position.x = resting ? _rest.x : _rest.x + offset.x;
    position.y = resting ? _rest.y : _rest.y + offset.y;
    transform.SetPosition(position);
    _applied = offset;
}
