#pragma once
// WakeUp: keeps an obstacle small and its other behaviours switched off until the player
// comes within reach, then grows it to full size in half a second and switches them on.
// It happens once: moving away and coming back does nothing.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class WakeUp : public engine::Behaviour {
public:
    enum class State { None = 0, WakingUp = 1, WakedUp = 2 };

    static void DescribeFields(engine::FieldList<WakeUp>& f) {
        f.Add("_wakeUpDistance", &WakeUp::_wakeUpDistance);
        f.Add("_disableScriptsUntilWakeUp", &WakeUp::_disableScriptsUntilWakeUp);
    }

    // How long the growth to full size takes; the other behaviours start after it.
    static constexpr float GROWTH_SECONDS = 0.5f;

    State CurrentState() const { return _currentState; }
    // How near the player comes before the obstacle grows in, in world units.
    float WakeUpDistance() const { return _wakeUpDistance; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine WakeUpRoutine();
    // Every other behaviour with code of its own on this object (not the engine's
    // colliders, renderers and the like, and not the components of children).
    void SwitchOtherBehaviours(bool enabled);

    float _wakeUpDistance = 30.0f;
    // Kept for designers; the switching happens whatever its value.
    bool _disableScriptsUntilWakeUp = true;
    engine::Ref<engine::Transform> _player;
    State _currentState = State::None;
    engine::Vector3 _startScale{1.0f};  // the scale the growth starts from
};
