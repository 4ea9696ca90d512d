#pragma once
// WakeUpAnimation: scales its object from a start scale to an end scale at `_speed` of
// the animation per second, and raises Completed one frame after it has arrived.
//
// StartAnim starts it; with `_playOnEnable` it also starts each time the component is
// enabled. On an obstacle beside a WakeUp, which keeps it switched off until the growth
// is over, that makes a pop (say from 1.25 back to 1) the moment the obstacle comes alive.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class WakeUpAnimation : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<WakeUpAnimation>& f) {
        f.Add("_startScale", &WakeUpAnimation::_startScale);
        f.Add("_endScale", &WakeUpAnimation::_endScale);
        f.Add("_speed", &WakeUpAnimation::_speed);
        f.Add("_playOnEnable", &WakeUpAnimation::_playOnEnable);
    }

    engine::Event<> Completed;

    void StartAnim();

protected:
    void OnEnable() override {
        if (_playOnEnable) StartAnim();
    }

private:
    engine::Routine Animate();

    engine::Vector3 _startScale{0.0f};
    engine::Vector3 _endScale{1.0f};
    float _speed = 2.0f;
    bool _playOnEnable = false;
};
