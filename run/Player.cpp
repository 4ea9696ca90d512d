/*
 * Moves the ball through the tube and turns its contacts into coins, lost lives and death. Each
 * frame, pointer or key input sets a target sweep that the current sweep follows; each physics
 * step then moves the ball along z, changes its distance from the axis and turns it around the
 * axis at a rate taken from that sweep. Both halves depend on Active, which the run controller
 * switches on and Die and ResetPlayer switch off. A counted obstacle hit raises LifeLost, and the
 * last one raises Died as well, which ends the run.
 */
#include "run/Player.h"

#include <cmath>
#include <string>

#include "audio/AudioSettings.h"
#include "audio/AudioUtils.h"
#include "level/Coin.h"
#include "level/Layer.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Clone.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(Player, "Player");

namespace {
constexpr int SOUND_EFFECT = static_cast<int>(Tavrin::Audio::AudioType::SoundEffect);

bool SoundOn() { return Tavrin::Audio::AudioSettings::IsEnable(SOUND_EFFECT); }

// Remainder 0 of a float counter, as the counter's steps are whole numbers.
bool MultipleOf(float value, float divisor) { return std::fmod(value, divisor) == 0.0f; }
}  // namespace

// ---- Creation

void Player::OnCreate() {
    // A look only: the rolling speed in FakeAngularVelocity reads it, while the physics step moves
    // by ForwardSpeed().
    ForwardVelocity = _speed;
    // The designer's bound is for a screen 1024 pixels wide.
    _maxSweep = _maxSweep * (static_cast<float>(engine::Screen::Width()) * 0.0009765625f);
    m_MyAudioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (SoundOn() && m_MyAudioSource) {
        m_MyAudioSource->SetClip(engine::Resources::Load<engine::AudioClip>("sound/" + std::to_string(0)));
        m_MyAudioSource->Play();
    }
    SetBackgroundTexture(_backgroundMaterial.Get(), 0);
    ReadAhead(1);
    _sensitivity = _steeringSensitivity.Item();
}

// Doubles or halves around the middle setting: 0 gives 2^-1 = 0.5, 0.5 gives 1 and 1 gives 2, so
// equal slider moves change the feel by equal ratios.
float Player::SensitivityFactor(float setting) {
    return std::exp2((std::clamp(setting, 0.0f, 1.0f) - 0.5f) * 2.0f);
}

float Player::DragFactor() const { return _sensitivity ? SensitivityFactor(_sensitivity->Get()) : 1.0f; }

// The next background is read as soon as the one before it is shown (its pixels are
// decoded on a background thread), so that the change every 1000 physics steps finds it
// ready instead of reading and decoding a file inside the step, and the pixels of only
// one waiting background are held at a time.
void Player::ReadAhead(int number) { engine::Resources::Load<engine::Texture>("background/" + std::to_string(number)); }

void Player::SetBackgroundTexture(engine::Material* material, int number) {
    engine::Texture* texture = engine::Resources::Load<engine::Texture>("background/" + std::to_string(number));
    if (material) material->SetTexture("_MainTex", texture);
}

// ---- Each frame

void Player::OnUpdate() {
    // Read even while inactive, so that _lastPosition stays current and the first drag after a
    // start is not measured from an old place.
    ReadPointer();
    if (Active) {
        SmoothSweep();
    } else if (m_ToggleChange) {
        if (m_MyAudioSource) {
            if (SoundOn()) m_MyAudioSource->Play();
            else m_MyAudioSource->Stop();
        }
        m_ToggleChange = false;
    }
}

void Player::ReadPointer() {
    using engine::Input;
    const float factor = DragFactor();
    // The factor applies before the bound, so sensitivity changes how short a drag reaches full
    // steering, not how strong full steering is. With a bound of 50, a 30 pixel move gives 50 at
    // factor 2 and 15 at factor 0.5.
    auto bounded = [this, factor](float drag) { return std::clamp(drag * factor, -_maxSweep, _maxSweep); };
    // A touch screen steers with the first finger (on a phone, and on a desktop that has
    // one); otherwise the primary mouse button drags.
    if (Input::TouchCount() > 0) {
        engine::Touch touch = Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            _lastPosition = touch.position.x;
        } else if (touch.phase == engine::TouchPhase::Moved) {
            // The drag is the movement since the last reading, not since the finger went down, so
            // the sweep follows the finger's speed.
            _targetSweep = bounded(touch.position.x - _lastPosition);
            _lastPosition = touch.position.x;
        }
        // While a finger is down, mouse and keys are not read and cannot overwrite its target.
        return;
    }
    // Makes the drag in the frame of the press zero; otherwise it would span the gap from where
    // the last drag ended.
    if (Input::MouseButtonDown(0)) _lastPosition = Input::MousePosition().x;
    if (Input::MouseButton(0)) {
        _targetSweep = bounded(Input::MousePosition().x - _lastPosition);
        _lastPosition = Input::MousePosition().x;
        return;
    }
    // On a keyboard, holding an arrow key steers at the full rate.
    const bool left = Input::KeyHeld(engine::Key::Left) || Input::KeyHeld(engine::Key::A);
    const bool right = Input::KeyHeld(engine::Key::Right) || Input::KeyHeld(engine::Key::D);
    // Both directions held cancel out and leave the target as it is.
    if (left != right) _targetSweep = right ? _maxSweep : -_maxSweep;
}

// The share of the remaining gap closed in one frame. At 1024 pixels, a frame of 1/60 s closes
// 15/60 = 0.25 of it; the clamp keeps a long frame from overshooting the target.
float Player::SweepSmoothing(float frameTime, float screenWidth) {
    return engine::math::Clamp01(frameTime * screenWidth * 15.0f / 1024.0f);
}

// Maps the sweep linearly from -maxSweep..maxSweep to -maxRotateSpeed..maxRotateSpeed: a sweep of
// 0 gives t = 0.5 and no turn, half the bound gives t = 0.75 and half the rate.
float Player::TurnRate(float sweep, float maxSweep, float maxRotateSpeed) {
    float t = maxSweep == 0.0f ? 0.0f : engine::math::Clamp01((sweep + maxSweep) / (2.0f * maxSweep));
    return -maxRotateSpeed + 2.0f * maxRotateSpeed * t;
}

void Player::SmoothSweep() {
    float k = SweepSmoothing(engine::Time::DeltaTime(), static_cast<float>(engine::Screen::Width()));
    // Moves before the target is cleared below, so a target set this frame counts at least once.
    _currentSweep = _currentSweep + (_targetSweep - _currentSweep) * k;
    // A drag steers only while the finger keeps moving: a still one lets the sweep fall back.
    if (MultipleOf(timeRemainingInitial, 3.0f) && _targetSweep != 0.0f) _targetSweep = 0.0f;
}

// ---- Each physics step

void Player::OnPhysicsStep() {
    if (!Active) return;
    const float dt = engine::Time::FixedDeltaTime();
    CenterVelocity = CenterVelocity + _centerGravity * dt;
    engine::Vector3 p = GetTransform().Position();

    // Counted up before the tests below, so they never see 0, which would pass as a multiple of
    // everything.
    timeRemainingInitial = timeRemainingInitial + 1.0f;
    if (timeRemainingInitial <= LAST_SPEED_STEP && MultipleOf(timeRemainingInitial, SPEED_STEP_EVERY))
        timeRemaining = timeRemaining + timeRemainingInitial / SPEED_STEP_DIVISOR;
    GetTransform().SetPosition({p.x, p.y, p.z + ForwardSpeed() * dt});

    if (MultipleOf(timeRemainingInitial, BACKGROUND_CHANGE_EVERY)) ChangeBackground();
    AdvanceAndTurn(dt);
}

// changeSequence names the next background to show. After the last it wraps to 1, not 0, and the
// new number is read ahead at once.
void Player::ChangeBackground() {
    SetBackgroundTexture(_backgroundMaterial.Get(), changeSequence);
    changeSequence = changeSequence == LAST_BACKGROUND ? 1 : changeSequence + 1;
    ReadAhead(changeSequence);
}

// Works in polar form around the tube's axis: the radius changes by CenterVelocity (positive is
// outward), then the turn changes the angle. The z set just before by the physics step is kept.
void Player::AdvanceAndTurn(float dt) {
    engine::Vector3 position = GetTransform().Position();
    engine::Vector2 xy(position.x, position.y);
    float r = glm::length(xy);
    float next = r + CenterVelocity * dt;
    // A radius below zero would throw the ball across the axis to the opposite side: from 1, a
    // change of -1.2 gives -0.2, which becomes 0.05.
    if (next < 0.05f) next = 0.05f;
    else if (next > _maxRadius) next = _maxRadius;
    engine::Vector2 direction = r > 1e-5f ? xy / r : engine::Vector2(0.0f);
    GetTransform().SetPosition({next * direction.x, next * direction.y, position.z});

    float angle = TurnRate(_currentSweep, _maxSweep, _maxRotateSpeed) * dt;
    GetTransform().RotateAround(engine::Vector3(0.0f), engine::Vector3(0, 0, 1), angle);
}

// ---- Contacts

void Player::OnTriggerContact(engine::Collider& other) {
    if (other.Owner().Layer() != static_cast<int>(Layer::Coin)) return;
    engine::RigidBody* body = other.AttachedRigidBody();
    // A coin's collider may sit on a child, so the Coin is looked up on the object that owns the
    // rigid body, if there is one.
    engine::SceneObject& touched = body ? body->Owner() : other.Owner();
    // Coins are picked up whether or not the player is active.
    if (Coin* coin = touched.GetComponent<Coin>()) coin->Interact(*this, HitInfo{other, touched});
}

void Player::OnCollisionContact(const engine::Collision& collision) {
    const float now = engine::Time::Now();
    engine::Log::Info("Collision happened at time: {0}   {1}", now, lastCollisionTime);
    if (!Active) {
        engine::Log::Info("if mai chla gya!");
        return;
    }
    if (!collision.sceneObject || collision.sceneObject->Layer() != static_cast<int>(Layer::Obstacles)) return;
    if (!(now - lastCollisionTime > collisionCooldown)) return;  // within the cooldown: the hit does not count
    // Only counted hits restart the cooldown, so steady contact with an obstacle cannot prolong
    // it.
    lastCollisionTime = now;
    if (Lives == 1) {
        // Hidden here because UpdateHeartUI has no case for zero lives.
        for (const auto& heart : {heart1, heart2, heart3})
            if (heart) heart->SetActive(false);
        Die();
    } else {
        engine::Log::Info("else mai huu fir kya dikkat hai???");
        DieWhenLivesRemaining();
    }
}

// ---- Lives and death

void Player::UpdateHeartUI(int x) {
    auto show = [](const engine::Ref<engine::SceneObject>& heart, bool shown) {
        if (heart) heart->SetActive(shown);
    };
    // Hearts empty from heart1 towards heart3, which stands for the last life.
    switch (x) {
        case 1: show(heart1, false), show(heart2, false), show(heart3, true); break;
        case 2: show(heart1, false), show(heart2, true), show(heart3, true); break;
        case 3: show(heart1, true), show(heart2, true), show(heart3, true); break;
        default: break;  // any other count changes no heart
    }
}

void Player::DieWhenLivesRemaining() {
    Lives = Lives - 1;
    UpdateHeartUI(Lives);
    BlastSound(_blashClip.Get());
    SpawnDieEffect();
    LifeLost.Raise(Lives);
}

// The Active test makes a second call do nothing, so one death raises Died once. The events come
// last, when the ball is already stopped, hidden and inactive, so a listener may reset or revive
// it without being undone here. LifeLost carries 0 although Lives itself is not lowered.
void Player::Die() {
    if (!Active) return;
    ForwardVelocity = 0.0f;
    CenterVelocity = 0.0f;
    _currentSweep = 0.0f;
    _targetSweep = 0.0f;
    BlastSound(_deathClip ? _deathClip.Get() : _blashClip.Get());
    SpawnDieEffect();
    Owner().SetActive(false);
    Active = false;
    LifeLost.Raise(0);
    Died.Raise();
}

void Player::SpawnDieEffect() {
    if (!_dieEffect) return;
    engine::ParticleSystem& effect = engine::Clone(*_dieEffect, GetTransform().Position(), engine::math::Identity());
    effect.Owner().SetActive(true);  // effect templates are kept inactive; the burst plays when enabled
}

void Player::BlastSound(engine::AudioClip* clip) {
    if (!SoundOn()) return;
    engine::Camera* camera = engine::Camera::Main();
    engine::Vector3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
    engine::AudioSource& source = AudioUtils::PlayClipAtPoint(clip, at, true);
    // Travels with the camera, so the sound does not fall behind as the run moves on.
    if (camera) source.GetTransform().SetParent(&camera->GetTransform());
    source.SetVolume(0.35f);
    source.SetClip(clip);
    source.Play();
}

// Leaves the ball inactive and where it stands; the caller sets Active when play may go on.
// Zeroing the counter restarts the timing of background changes and speed steps.
void Player::ResetPlayer() {
    Active = false;
    timeRemainingInitial = 0.0f;
    Owner().SetActive(true);  // visible again after a death
}

// ---- Properties

void Player::SetSkin(const PlayerSkin& skin) {
    if (_renderSprite) _renderSprite->SetSprite(skin.renderSprite.Get());
    _skin = skin;
}

engine::Vector3 Player::FakeAngularVelocity() const {
    // Speed over radius gives radians a second, slowed to 0.6 and turned into degrees: 10 / 0.5 *
    // 0.6 = 12 radians, about 688 degrees a second.
    return GetTransform().Right() * (ForwardVelocity / _radius * 0.6f * 57.29578f);
}

// Degrees from +x in 0..360, or 0 on the axis. acos covers only 0..180, so the lower half is
// mirrored: (0, -2) gives 90, then 270. The clamp keeps rounding from pushing acos out of its
// domain.
float Player::Angle() const {
    engine::Vector3 p = GetTransform().Position();
    engine::Vector2 from(p.x, p.y), axis(1.0f, 0.0f);
    float root = std::sqrt(glm::dot(from, from) * glm::dot(axis, axis));
    float a = root < 1e-15f ? 0.0f
                            : std::acos(std::clamp(glm::dot(from, axis) / root, -1.0f, 1.0f)) * engine::math::Rad2Deg;
    return p.y < 0.0f ? 360.0f - a : a;
}

// Keeps the radius and z, and sets the position only, not the rotation.
void Player::SetAngle(float degrees) {
    engine::Vector3 p = GetTransform().Position();
    float r = glm::length(engine::Vector2(p.x, p.y));
    engine::Vector3 unit = engine::math::AngleAxis(degrees, {0, 0, 1}) * engine::Vector3(1, 0, 0);
    if (glm::length(unit) <= 1e-5f) unit = engine::Vector3(0.0f);
    GetTransform().SetPosition({r * unit.x, r * unit.y, p.z});
}

}  // namespace Game
