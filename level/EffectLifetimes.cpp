// The lifetime utilities of short-lived effect objects.

#include "level/AutoDestroy.h"
#include "level/EffectAudioSource.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(EffectAudioSource, "EffectAudioSource");
ENGINE_REGISTER_COMPONENT(AutoDestroy, "AutoDestroy");

void EffectAudioSource::OnUpdate() {
    LifeTime -= engine::Time::DeltaTime();
    // Frame times add up with rounding; within the engine's tolerance of 0 counts as run out.
    if (LifeTime <= static_cast<float>(engine::Time::Tolerance)) engine::Destroy(Owner());
}

void AutoDestroy::OnCreate() { engine::Destroy(Owner(), _lifeTime); }
