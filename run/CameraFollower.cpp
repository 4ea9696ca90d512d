#include "run/CameraFollower.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(CameraFollower, "CameraFollower");

namespace {

engine::Camera& MainCamera(const CameraFollower& follower) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReferenceError("CameraFollower on '" + follower.Name() + "' needs a main camera, and there is none.");
    return *camera;
}

}  // namespace

float CameraFollower::Position() const { return GetTransform().Position().z + _offset; }

void CameraFollower::SetPosition(float value) {
    engine::Vector3 position = GetTransform().Position();
    position.z = value - _offset;
    GetTransform().SetPosition(position);
}

void CameraFollower::OnStart() { FitWidthAtTarget(); }

void CameraFollower::FitWidthAtTarget() {
    engine::Camera& camera = MainCamera(*this);
    const engine::Vector3 target = _target->Position();

    const float screenY = camera.WorldToScreenPoint(target).y;
    const float depth = glm::dot(target - GetTransform().Position(), camera.GetTransform().Forward());
    // The tube's axis (x = 0) is in the middle of the screen, so the left edge at that
    // depth is half the visible width away from it.
    const engine::Vector3 leftEdge = camera.ScreenToWorldPoint({0.0f, screenY, depth});
    const float width = std::abs(2.0f * leftEdge.x);
    engine::Log::Info("Current Width:{0}", width);

    if (width >= _minAndMaxWidthAtTarget.x && width <= _minAndMaxWidthAtTarget.y) return;
    if (!(width > 0.0f)) {
        // A target level with the camera shows no width, and no distance would change that.
        engine::Log::Warning("CameraFollower on '{0}': no width to fit at the target's depth", Name());
        return;
    }
    const float wanted = width < _minAndMaxWidthAtTarget.x ? _minAndMaxWidthAtTarget.x : _minAndMaxWidthAtTarget.y;

    // The visible width grows in proportion to the depth, so the depth that shows `wanted`
    // is depth × wanted ÷ width.
    const float delta = depth * wanted / width - depth;
    engine::Transform& cameraTransform = camera.GetTransform();
    cameraTransform.SetPosition(cameraTransform.Position() - engine::Vector3(0.0f, 0.0f, delta));
    _offset += delta;
}

void CameraFollower::OnPhysicsStep() {
    if (!Active) return;
    const float k = engine::math::Clamp(_lerbSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const float position = Position();
    SetPosition(position + (_target->Position().z - position) * k);
}
