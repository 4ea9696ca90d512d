/*
 * Turns the live scene into plain data: one ball, a list of boxes and a list of coins. Each read
 * takes the ball and the camera's depth first, because the bend, the depth limits and the spin
 * delays are measured from them. It then brings a cached list of tiles in line with the level and
 * rebuilds both lists from the cached references. The cache holds references rather than
 * positions, so a part that has gone or been switched off is passed over when it is read.
 * Positions are in world space, with the tube's axis at x = y = 0.
 */
#include "bot/TubeSurvey.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "level/CycleTile.h"
#include "level/Layer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace Bot {

namespace {

// Seconds an obstacle takes to grow in once woken (WakeUp's routine), and the smallest
// scale it starts from in the game's tiles.
constexpr float GROWING_TIME = 0.5f;
constexpr float SMALLEST_START = 0.15f;

// The sideways shift the curved world gives an object at depth `z` (CurvePositioner).
float BendAt(float z, float cameraZ) {
    const float d = z - cameraZ;
    const float offset = CurvePositioner::Offset();
    // The squared offset is subtracted below, so the shift starts from zero at this edge and grows
    // without a jump.
    if (d <= offset) return 0.0f;
    return -CurvePositioner::Curvature() * (d * d - offset * offset) * CurvePositioner::CurvatureXFactor();
}

// How long before a spinning obstacle that is still asleep turns: until the ball is within
// its wake-up distance, then while it grows in.
float SpinDelay(const WakeUp* grower, const RotateAnimator& spinner, const BallState& ball) {
    if (spinner.Enabled()) return 0.0f;
    if (!grower) return 0.0f;
    // Already growing: the time left follows from the scale. At 0.575 it is 0.5 * 0.425 / 0.85 =
    // 0.25 seconds; the clamp covers scales outside 0.15 to 1.
    if (grower->CurrentState() != WakeUp::State::None) {
        const float scale = grower->GetTransform().LocalScale().x;
        return std::clamp(GROWING_TIME * (1.0f - scale) / (1.0f - SMALLEST_START), 0.0f, GROWING_TIME);
    }
    const engine::Vector3 at = grower->GetTransform().Position();
    const engine::Vector3 ballAt(ball.track * std::cos(ball.angle * engine::math::Deg2Rad),
                                 ball.track * std::sin(ball.angle * engine::math::Deg2Rad), ball.z);
    // Straight-line distance still to close before waking. With 8 units to go at speed 16, the
    // delay is 0.5 + 0.5 = 1 second. The speed floor of 1 keeps a stopped ball from dividing by
    // zero.
    const float beyond = glm::length(at - ballAt) - grower->WakeUpDistance();
    return std::max(0.0f, beyond) / std::max(ball.speed, 1.0f) + GROWING_TIME;
}

}  // namespace

void TubeSurvey::Read(const LevelCreator& level, const Game::Player& player, float distance) {
    const engine::Transform& transform = player.GetTransform();
    const engine::Vector3 position = transform.Position();
    _ball.angle = player.Angle();
    _ball.z = position.z;
    _ball.speed = player.ForwardSpeed();
    const float track = glm::length(engine::Vector2(position));
    // Too near the axis to be a usable track radius, so the last good value (at first the default)
    // stays.
    _ball.track = track > 1.0f ? track : _ball.track;
    if (auto* sphere = player.GetComponent<engine::SphereCollider>()) _ball.radius = sphere->WorldRadius();
    engine::Camera* camera = engine::Camera::Main();
    _cameraZ = camera ? camera->GetTransform().Position().z : position.z;

    FollowTiles(level);
    _hazards.clear();
    _coins.clear();
    for (const TileParts& tile : _tiles) {
        for (const Part& part : tile.parts) {
            Hazard hazard;
            if (Describe(part, distance, hazard)) _hazards.push_back(hazard);
        }
        for (const engine::Ref<Coin>& ref : tile.coins) {
            const Coin* coin = ref.Get();
            if (!coin || !coin->Owner().ActiveInHierarchy()) continue;
            const engine::Vector3 at = coin->GetTransform().Position();
            const float depth = at.z - _ball.z;
            if (depth < -2.0f || depth > distance) continue;
            const float angle = std::atan2(at.y, at.x) * engine::math::Rad2Deg;
            // atan2 gives -180 to 180; a coin straight below the axis goes from -90 to 270, the
            // ball's angle convention.
            _coins.push_back({engine::math::Repeat(angle, 360.0f), at.z});
        }
    }
}

// ---- The tiles' parts

void TubeSurvey::FollowTiles(const LevelCreator& level) {
    // Mark and sweep: tiles still in the level's list are marked again below, and the rest are
    // erased at the end.
    for (TileParts& tile : _tiles) tile.seen = false;
    for (const engine::Ref<ICycleTile>& ref : level.Tiles()) {
        auto* tile = dynamic_cast<CycleTile*>(ref.Get());
        if (!tile) continue;
        const engine::ObjectId id = ref.Id();
        auto known = std::find_if(_tiles.begin(), _tiles.end(), [&](const TileParts& parts) { return parts.tile == id; });
        if (known == _tiles.end()) {
            _tiles.push_back(Gather(tile->Owner()));
            _tiles.back().tile = id;
            // push_back may have moved the storage, so the iterator is taken afresh.
            known = _tiles.end() - 1;
        }
        known->seen = true;
    }
    std::erase_if(_tiles, [](const TileParts& tile) { return !tile.seen || !tile.object; });
}

TubeSurvey::TileParts TubeSurvey::Gather(engine::SceneObject& tile) {
    TileParts parts;
    parts.object = engine::Ref<engine::SceneObject>(tile);
    for (engine::Collider* collider : tile.GetComponentsInChildren<engine::Collider>(true)) {
        // Tested only at gathering: a collider that changes layer or trigger state later is not
        // noticed while its tile stays cached.
        if (collider->IsTrigger() || collider->Owner().Layer() != static_cast<int>(Layer::Obstacles)) continue;
        Part part;
        part.collider = engine::Ref<engine::Collider>(collider);
        part.grower = engine::Ref<WakeUp>(collider->GetComponentInParent<WakeUp>(true));
        part.spinner = engine::Ref<RotateAnimator>(collider->GetComponentInParent<RotateAnimator>(true));
        part.bender = engine::Ref<CurvePositioner>(collider->GetComponentInParent<CurvePositioner>(true));
        parts.parts.push_back(part);
    }
    for (Coin* coin : tile.GetComponentsInChildren<Coin>(true)) parts.coins.push_back(engine::Ref<Coin>(coin));
    return parts;
}

// The collider as a box where it will stand: full grown, unbent, as the physics has it;
// false for one that is not there, or lies behind the ball or beyond `distance`.
bool TubeSurvey::Describe(const Part& part, float distance, Hazard& hazard) const {
    const engine::Collider* collider = part.collider.Get();
    if (!collider || !collider->Enabled() || !collider->Owner().ActiveInHierarchy()) return false;

    engine::Matrix4 world = collider->GetTransform().LocalToWorldMatrix();
    if (const WakeUp* grower = part.grower.Get()) {
        const float scale = grower->GetTransform().LocalScale().x;
        // Undoing the growth divides by the scale, so a scale near zero is left alone, as is one
        // practically full.
        if (scale > 1e-3f && scale < 0.999f) {
            const engine::Matrix4 root = grower->GetTransform().LocalToWorldMatrix();
            // Scales by 1 / scale about the grower's origin: at scale 0.25, a collider 0.5 units
            // from that origin lands 2 units away. Only x is read, so the growth must be uniform.
            world = root * glm::scale(engine::Matrix4(1.0f), engine::Vector3(1.0f / scale)) * glm::inverse(root) * world;
        }
    }
    // Its depth is known before the bend is undone, which moves it across the tube only:
    // one out of sight needs no more.
    const float depth = engine::Vector3(world * engine::Vector4(collider->Center(), 1.0f)).z - _ball.z;
    // The centre is what is tested, so a box stays listed until its centre is 3 units behind the
    // ball.
    if (depth < -3.0f || depth > distance) return false;

    float bend = 0.0f;
    // The bend is taken at the bender's depth, not the collider's, so all colliders under one
    // bender shift together.
    if (const CurvePositioner* bender = part.bender.Get(); bender && bender->IsActiveAndEnabled())
        bend = BendAt(bender->GetTransform().Position().z, _cameraZ);
    world = glm::translate(engine::Matrix4(1.0f), engine::Vector3(-bend, 0.0f, 0.0f)) * world;

    engine::Vector3 size(0.0f);
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) size = box->Size();
    else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) size = engine::Vector3(2.0f * sphere->Radius());
    else return false;
    hazard.centre = engine::Vector3(world * engine::Vector4(collider->Center(), 1.0f));
    for (int i = 0; i < 3; ++i) {
        // A column is a local axis times its scale: size 2 under scale 3 gives a half size of 3. A
        // collapsed axis becomes zero instead of dividing by zero.
        const engine::Vector3 column(world[i]);
        const float length = glm::length(column);
        hazard.axes[i] = length > 1e-6f ? column / length : engine::Vector3(0.0f);
        hazard.halfSize[i] = 0.5f * size[i] * length;
    }

    hazard.spinSpeed = 0.0f;
    if (const RotateAnimator* spinner = part.spinner.Get(); spinner && spinner->Speed() != 0.0f) {
        const engine::Vector3 pivot = spinner->GetTransform().Position();
        // The pivot moves by the same bend as the centre, or the box would swing on a wrong
        // radius.
        hazard.pivot = {pivot.x - bend, pivot.y};
        hazard.spinSpeed = spinner->Speed();
        hazard.spinDelay = SpinDelay(part.grower.Get(), *spinner, _ball);
    }
    return true;
}

}  // namespace Bot
