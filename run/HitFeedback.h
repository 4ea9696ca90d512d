#pragma once
// HitFeedback: what a player feels of a hit that costs a life, beside the heart that
// empties: the camera shakes briefly, the screen flashes red, and the device vibrates (a
// controller rumbles) while the "VIBRATION" switch is on. The hit that ends the run shakes
// and vibrates longer.
//
// The shake is drawn only: it offsets the view of the camera on its object sideways and
// up and down (Camera::SetDrawOffset), while the camera's transform, where the game and
// its follow keep it, never moves. It starts at its full amplitude in the frame of the
// hit and dies away over _shakeSeconds of game time along a smooth noise, its amplitude
// falling as the square of the time left, so that it eases into rest instead of jumping
// back. It follows each frame's time, so it is as smooth at 120 Hz as at 60, and stands
// still while the game is paused. The flash fades on real time, so a pause never leaves
// it standing over the pause screen.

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
        f.Add("_shakeFrequency", &HitFeedback::_shakeFrequency);
        f.Add("_flashAlpha", &HitFeedback::_flashAlpha);
        f.Add("_flashSeconds", &HitFeedback::_flashSeconds);
        f.Add("_vibrateMilliseconds", &HitFeedback::_vibrateMilliseconds);
        f.Add("_deathVibrateMilliseconds", &HitFeedback::_deathVibrateMilliseconds);
    }

    // The shake's offset of the drawn view now, in world units (x right, y up).
    engine::Vector2 ShakeOffset() const { return _applied; }
    // The shake's noise, each axis within -1..1 and smooth in `time` (seconds); `seed`
    // picks one of many unrelated patterns.
    static engine::Vector2 ShakeNoise(float time, unsigned seed);
    // The flash's alpha now.
    float FlashAlpha() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void PlayerOnLifeLost(int livesLeft);
    void Vibrate(int milliseconds, float strength);
    void UpdateFlash();
    void UpdateShake(float deltaTime);
    void ShowShake(engine::Vector2 offset);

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

    float _shakeFrequency = 14.0f;      // turns of the noise a second

    float _shakeTime = 0.0f;            // since the hit, in game time
    float _amplitude = 0.0f;            // 0: no shake going on
    unsigned _shakeSeed = 0;            // a new pattern for each hit
    float _flashLeft = 0.0f;
    engine::Vector2 _applied{0.0f, 0.0f};
    engine::Subscription _lifeLost;
};
