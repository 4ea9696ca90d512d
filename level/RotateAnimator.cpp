/*
 * Scales the turn by frame time, so the spin rate does not depend on frame rate.
 */
#include "level/RotateAnimator.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(RotateAnimator, "RotateAnimator");

void RotateAnimator::OnUpdate() {
    GetTransform().Rotate(engine::Vector3(0, 0, 1), _speed * engine::Time::DeltaTime(), engine::Space::Self);
}
