#include "level/WakeUp.h"

#include "level/SimpleCoroutine.h"
#include "platform/core/TypeName.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(WakeUp, "WakeUp");

void WakeUp::OnCreate() {
    engine::SceneObject* player = engine::SceneObject::FindWithTag("Player");
    _player = player ? engine::Ref<engine::Transform>(player->GetTransform()) : engine::Ref<engine::Transform>();
    SwitchOtherBehaviours(false);
}

void WakeUp::OnUpdate() {
    if (!_player || _currentState != State::None) return;
    engine::Vector3 offset = _player->Position() - GetTransform().Position();
    if (glm::dot(offset, offset) <= _wakeUpDistance * _wakeUpDistance) StartRoutine(WakeUpRoutine());
}

engine::Routine WakeUp::WakeUpRoutine() {
    _currentState = State::WakedUp;  // from here on the trigger never fires again
    const engine::Vector3 start = GetTransform().LocalScale();
    engine::Ref<engine::Transform> transform(GetTransform());
    co_await SimpleCoroutine::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [transform, start](float n) {
            if (transform) transform->SetLocalScale(start + (engine::Vector3(1.0f) - start) * engine::math::Clamp01(n));
        },
        nullptr, 2.0f);
    _currentState = State::WakedUp;
    SwitchOtherBehaviours(true);
}

void WakeUp::SwitchOtherBehaviours(bool enabled) {
    for (auto* behaviour : GetComponents<engine::Behaviour>()) {
        if (behaviour == this || engine::IsEngineType(typeid(*behaviour))) continue;
        behaviour->SetEnabled(enabled);
    }
}
