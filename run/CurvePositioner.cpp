#include "run/CurvePositioner.h"

#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CurvePositioner, "CurvePositioner");

void CurvePositioner::OnCreate() { _originalLocalPosition = GetTransform().LocalPosition(); }

void CurvePositioner::OnPhysicsStep() {
    engine::Camera* camera = Camera();
    if (!camera) throw engine::MissingReferenceError("CurvePositioner on '" + Name() + "' needs a main camera, and there is none.");

    engine::Transform& transform = GetTransform();
    // The parent may have moved since creation (a tile placed further down the tube), so
    // the unbent place is recomputed from it every step.
    const engine::Transform* parent = transform.Parent();
    const engine::Vector3 base = parent ? parent->TransformPoint(_originalLocalPosition) : _originalLocalPosition;

    const float d = base.z - camera->GetTransform().Position().z;
    if (d > Offset()) {
        const float bend = -Curvature() * (d * d - Offset() * Offset());
        transform.SetPosition({base.x + bend * CurvatureXFactor(), base.y + bend * CurvatureYFactor(), base.z});
    } else {
        transform.SetPosition(base);
    }
}
