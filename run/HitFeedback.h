#pragma once
// HitFeedback: what a player feels of a hit that costs a life, beside the heart that
// empties: the camera shakes briefly, the screen flashes red, and the device vibrates (a
// controller rumbles) while the "VIBRATION" switch is on. The hit that ends the run shakes
// and vibrates longer.
//
// The shake moves its object (the camera) sideways and up and down only, so it adds to
// the camera's follow along the run axis; it runs on the physics steps, as the follow
// does, and stops with them while the game is paused. The flash fades on real time, so a
// pause never leaves it standing over the pause screen.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "run/Player.h"
#include "values/ValueField.h"

class HitFeedback : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<HitFeedback>& f) {
        f.Add("_player", &HitFeedback::_player);
        f.Add("_flash", &HitFeedback::_flash);
        f.Add("_vibration", &HitFeedback::_vibration);
        f.Add("_shakeSeconds", &HitFeedback::_shakeSeconds);
        f.Add("_shakeAmplitude", &HitFeedback::_shakeAmplitude);
        f.Add("_deathShakeAmplitude", &HitFeedback::_deathShakeAmplitude);
        f.Add("_flashAlpha", &HitFeedback::_flashAlpha);
        f.Add("_flashSeconds", &HitFeedback::_flashSeconds);
        f.Add("_vibrateMilliseconds", &HitFeedback::_vibrateMilliseconds);
        f.Add("_deathVibrateMilliseconds", &HitFeedback::_deathVibrateMilliseconds);
    }

    // The shake's offset from the follow now, in world units (x, y).
    engine::Vector2 ShakeOffset() const { return _applied; }
    // The flash's alpha now.
    float FlashAlpha() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void PlayerOnLifeLost(int livesLeft);
    void Vibrate(int milliseconds, float strength);
    void MoveTo(engine::Vector2 offset);

    engine::Ref<Game::Player> _player;
    engine::Ref<engine::Image> _flash;
    Tavrin::ObjectEssentials::Scriptable::ValueField<bool> _vibration{"VIBRATION"};
    float _shakeSeconds = 0.35f;
    float _shakeAmplitude = 0.3f;       // world units
    float _deathShakeAmplitude = 0.55f;
    float _flashAlpha = 0.45f;
    float _flashSeconds = 0.4f;
    int _vibrateMilliseconds = 80;
    int _deathVibrateMilliseconds = 250;

    float _shakeLeft = 0.0f;
    float _shakeTime = 0.0f;
    float _amplitude = 0.0f;
    float _flashLeft = 0.0f;
    engine::Vector2 _applied{0.0f, 0.0f};
    engine::Vector2 _rest{0.0f, 0.0f};  // where the camera is without the shake
    engine::Subscription _lifeLost;
};
