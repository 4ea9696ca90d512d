#pragma once
// Game::Player: the character running along the inside of the tube. Each physics step it
// advances along +z (in speed steps as the run goes on), is pressed outward to the wall by
// its centre gravity, and turns about the tube's axis by the smoothed sweep of the player's
// drag. Coins are picked up on trigger contact; each obstacle hit that counts costs a life
// (hits within the cooldown of the last counted one do not count); the last life makes it
// blast, hide itself and raise Died.

#include "economy/PlayerSkin.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "values/ValueField.h"

namespace Game {

class Player : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<Player>& f) {
        f.Add("_speed", &Player::_speed);
        f.Add("_renderSprite", &Player::_renderSprite);
        f.Add("_backgroundMaterial", &Player::_backgroundMaterial);
        f.Add("_dieEffect", &Player::_dieEffect);
        f.Add("_blashClip", &Player::_blashClip);
        f.Add("_deathClip", &Player::_deathClip);
        f.Add("_steeringSensitivity", &Player::_steeringSensitivity);
        f.Add("_maxSweep", &Player::_maxSweep);
        f.Add("_maxRotateSpeed", &Player::_maxRotateSpeed);
        f.Add("_radius", &Player::_radius);
        f.Add("_fakeVelRotFactor", &Player::_fakeVelRotFactor);
        f.Add("_maxRadius", &Player::_maxRadius);
        f.Add("_centerGravity", &Player::_centerGravity);
        f.Add("timeRemaining", &Player::timeRemaining);
        f.Add("timeRemainingInitial", &Player::timeRemainingInitial);
        f.Add("changeSequence", &Player::changeSequence);
        f.Add("collisionCooldown", &Player::collisionCooldown);
        f.Add("Lives", &Player::Lives);
        f.Add("heart1", &Player::heart1);
        f.Add("heart2", &Player::heart2);
        f.Add("heart3", &Player::heart3);
    }
    static void DescribeMethods(engine::MethodList<Player>& m) { m.Add("PlaySound", &Player::PlaySound); }

    engine::Event<> Died;
    // A counted hit: the lives left after it (0 for the one that kills). Raised after the
    // hearts, the sound and the burst, and before Died.
    engine::Event<int> LifeLost;

    // ---- Set by the run controller
    bool Active = false;
    float ForwardVelocity = 0.0f;  // the rolling look only (FakeAngularVelocity); not the speed
    float CenterVelocity = 0.0f;
    int Lives = 3;

    // ---- Designer-set with construction defaults
    float timeRemaining = 10.0f;        // forward speed factor: see ForwardSpeed
    float timeRemainingInitial = 0.0f;  // physics steps since the last reset
    int changeSequence = 0;             // number of the next background texture
    static constexpr int LAST_BACKGROUND = 13;  // background/0 to background/13; after 13 comes 1
    float collisionCooldown = 0.1f;     // seconds after a counted hit before the next counts
    engine::Ref<engine::SceneObject> heart1, heart2, heart3;

    // ---- The forward speed: the one rule the ball moves by and the bot plans with.
    // Units a second: SPEED_PER_FACTOR x timeRemaining. timeRemaining grows at every
    // SPEED_STEP_EVERY-th physics step up to LAST_SPEED_STEP, by the steps so far divided by
    // SPEED_STEP_DIVISOR (the main scene's 8 -> 10 -> 14 -> 20: 16 -> 40 units a second).
    static constexpr float SPEED_PER_FACTOR = 2.0f;
    static constexpr float SPEED_STEP_EVERY = 2000.0f;
    static constexpr float LAST_SPEED_STEP = 6000.0f;
    static constexpr float SPEED_STEP_DIVISOR = 1000.0f;
    float ForwardSpeed() const { return SPEED_PER_FACTOR * timeRemaining; }
    // The background changes every this many physics steps.
    static constexpr float BACKGROUND_CHANGE_EVERY = 1000.0f;

    float CenterGravity() const { return _centerGravity; }
    // The rolling rate of a ball of _radius at ForwardVelocity, in degrees per second, scaled by 0.6.
    engine::Vector3 FakeAngularVelocity() const;
    // The angular position about the tube axis, degrees from +x toward +y.
    float Angle() const;
    void SetAngle(float degrees);

    const PlayerSkin& Skin() const { return _skin; }
    // Dresses the character: its sprite renderer shows the skin's render sprite.
    void SetSkin(const PlayerSkin& skin);

    // Ready for a restart or a continue: not active, the step counter back to 0, visible.
    void ResetPlayer();
    void UpdateHeartUI(int x);
    void Die();
    void DieWhenLivesRemaining();
    // Asks for the player's own sound to follow the sound switch again (on a later frame
    // while not active).
    void PlaySound() { m_ToggleChange = true; }

    // The steering, for whatever must answer as the ball does: the share of the gap to the
    // target sweep that the sweep closes in a frame of `frameTime` seconds on a screen
    // `screenWidth` pixels wide, and the turning rate (degrees a second, positive toward
    // larger angles) for a sweep bounded by `maxSweep`.
    static float SweepSmoothing(float frameTime, float screenWidth);
    static float TurnRate(float sweep, float maxSweep, float maxRotateSpeed);

    float CurrentSweep() const { return _currentSweep; }
    float TargetSweep() const { return _targetSweep; }
    float MaxSweep() const { return _maxSweep; }
    // Degrees a second about the tube axis at a full sweep.
    float MaxRotateSpeed() const { return _maxRotateSpeed; }
    // How much a drag of one pixel steers, from the player's setting (0..1, stored): the
    // middle, 0.5, is 1; the ends halve and double it.
    static float SensitivityFactor(float setting);

protected:
    void OnCreate() override;
    void OnStart() override { UpdateHeartUI(Lives); }
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnTriggerContact(engine::Collider& other) override;
    void OnCollisionContact(const engine::Collision& collision) override;

private:
    void ReadPointer();
    void SmoothSweep();
    void AdvanceAndTurn(float dt);
    void ChangeBackground();
    static void ReadAhead(int number);
    void BlastSound(engine::AudioClip* clip);
    float DragFactor() const;
    void SpawnDieEffect();
    static void SetBackgroundTexture(engine::Material* material, int number);

    float _speed = 0.0f;
    engine::Ref<engine::SpriteRenderer> _renderSprite;
    engine::Ref<engine::Material> _backgroundMaterial;
    engine::Ref<engine::ParticleSystem> _dieEffect;
    engine::Ref<engine::AudioClip> _blashClip;
    engine::Ref<engine::AudioClip> _deathClip;  // the last hit's own sound; the blast without one
    Tavrin::ObjectEssentials::Scriptable::ValueField<float> _steeringSensitivity{"STEERING"};
    Tavrin::ObjectEssentials::IValue<float>* _sensitivity = nullptr;  // found on creation
    float _maxSweep = 0.0f;
    float _maxRotateSpeed = 0.0f;
    float _radius = 1.0f;
    float _fakeVelRotFactor = 0.1f;  // read by nothing, kept for designers
    float _maxRadius = 0.0f;
    float _centerGravity = 9.81f;
    PlayerSkin _skin;
    float _lastPosition = 0.0f;
    float lastCollisionTime = 0.0f;
    float _currentSweep = 0.0f;
    float _targetSweep = 0.0f;
    engine::Ref<engine::AudioSource> m_MyAudioSource;
    bool m_ToggleChange = false;
};

}  // namespace Game
