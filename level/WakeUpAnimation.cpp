/*
 * Runs the animation as a routine that advances a 0-to-1 fraction once a frame.
 */
#include "level/WakeUpAnimation.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(WakeUpAnimation, "WakeUpAnimation");

void WakeUpAnimation::StartAnim() { StartRoutine(Animate()); }

engine::Routine WakeUpAnimation::Animate() {
    float n = 0.0f;
    do {
        // Stops at 1 without overshooting: at speed 2, frames of 0.3 s give 0.6, then 1.
        n = engine::math::MoveTowards(n, 1.0f, _speed * engine::Time::DeltaTime());
        GetTransform().SetLocalScale(_startScale + (_endScale - _startScale) * n);
        co_await engine::NextFrame();
    } while (n < 1.0f);
    Completed.Raise();
}
