#include "run/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/Vibration.h"
#include "platform/input/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(HitFeedback, "HitFeedback");

namespace {

// A value in -1..1 for each whole step of the noise and each axis: an integer hash, so
// the shake draws nothing from the game's random numbers, which the tiles' choice
// depends on.
float Lattice(std::int32_t step, unsigned axis, unsigned seed) {
    std::uint32_t h = static_cast<std::uint32_t>(step) * 0x9E3779B1u ^ (seed * 0x85EBCA77u + axis * 0xC2B2AE3Du);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    const float value = static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
    // The first point is far from the middle on both axes: the hit's jolt is never faint.
    if (step == 0) return std::copysign(0.7f + 0.3f * std::abs(value), value);
    return value;
}

// Value noise: the lattice values joined by a smooth step, so that the curve and its
// slope are continuous.
float Smooth(float time, unsigned axis, unsigned seed) {
    const float floor = std::floor(time);
    const auto step = static_cast<std::int32_t>(floor);
    const float t = time - floor;
    const float ease = t * t * (3.0f - 2.0f * t);
    const float a = Lattice(step, axis, seed), b = Lattice(step + 1, axis, seed);
    return a + (b - a) * ease;
}

}  // namespace

engine::Vector2 HitFeedback::ShakeNoise(float time, unsigned seed) { return {Smooth(time, 0, seed), Smooth(time, 1, seed)}; }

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
    _amplitude = 0.0f;
    ShowShake(engine::Vector2(0.0f));
}

void HitFeedback::PlayerOnLifeLost(int livesLeft) {
    const bool last = livesLeft <= 0;
    _shakeTime = 0.0f;
    _amplitude = last ? _deathShakeAmplitude : _shakeAmplitude;
    ++_shakeSeed;
    _flashLeft = _flashSeconds;
    // Both show in the frame of the hit.
    UpdateFlash();
    UpdateShake(0.0f);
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
    UpdateFlash();
    UpdateShake(engine::Time::DeltaTime());
}

void HitFeedback::UpdateFlash() {
    if (!_flash) return;
    engine::Color colour = _flash->GetColor();
    const float share = _flashSeconds > 0.0f ? std::max(0.0f, _flashLeft / _flashSeconds) : 0.0f;
    colour.a = _flashAlpha * share * share;  // a quick fall first, a soft tail after
    _flash->SetColor(colour);
    _flashLeft -= engine::Time::UnscaledDeltaTime();
}

// The noise starts where its pattern stands at full amplitude (the jolt of the hit), and
// the square of the time left brings the amplitude and its rate of change to zero
// together at the end.
void HitFeedback::UpdateShake(float deltaTime) {
    if (_amplitude <= 0.0f) return;
    _shakeTime += deltaTime;
    const float left = _shakeSeconds > 0.0f ? std::max(0.0f, 1.0f - _shakeTime / _shakeSeconds) : 0.0f;
    if (left <= 0.0f) {
        _amplitude = 0.0f;
        ShowShake(engine::Vector2(0.0f));
        return;
    }
    ShowShake(_amplitude * left * left * ShakeNoise(_shakeTime * _shakeFrequency, _shakeSeed));
}

void HitFeedback::ShowShake(engine::Vector2 offset) {
    _applied = offset;
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetDrawOffset(offset);
}
