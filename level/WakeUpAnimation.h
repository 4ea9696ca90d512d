#pragma once
// WakeUpAnimation: scales its object from a start scale to an end scale at `_speed` of
// the animation per second, and raises Completed one frame after it has arrived.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class WakeUpAnimation : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<WakeUpAnimation>& f) {
        f.Add("_startScale", &WakeUpAnimation::_startScale);
        f.Add("_endScale", &WakeUpAnimation::_endScale);
        f.Add("_speed", &WakeUpAnimation::_speed);
    }

    engine::Event<> Completed;

    void StartAnim();

private:
    engine::Routine Animate();

    engine::Vector3 _startScale{0.0f};
    engine::Vector3 _endScale{1.0f};
    float _speed = 2.0f;
};
