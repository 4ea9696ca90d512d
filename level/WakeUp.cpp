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
    _startScale = GetTransform().LocalScale();
    // The growth runs as this behaviour's routine, which ends with it: `this` is safe to
    // hold, and small enough that the callback needs no heap of its own.
    co_await SimpleCoroutine::MoveTowardsEnumerator(
        0.0f, 1.0f,
        [this](float n) { GetTransform().SetLocalScale(_startScale + (engine::Vector3(1.0f) - _startScale) * engine::math::Clamp01(n)); },
        nullptr, 1.0f / GROWTH_SECONDS);
    _currentState = State::WakedUp;
    SwitchOtherBehaviours(true);
}

void WakeUp::SwitchOtherBehaviours(bool enabled) {
    // By index, without a list of its own: the components present when it begins.
    const auto& components = Owner().Components();
    for (std::size_t i = 0, count = components.size(); i < count && i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(components[i].get());
        if (!behaviour || behaviour == this || behaviour->IsBeingDestroyed() || engine::IsEngineType(typeid(*behaviour))) continue;
        behaviour->SetEnabled(enabled);
    }
}
