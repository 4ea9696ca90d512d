#pragma once
// RotateAnimator: spins its object about its own z axis at `_speed` degrees per second of
// game time.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class RotateAnimator : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<RotateAnimator>& f) { f.Add("_speed", &RotateAnimator::_speed); }

    // Degrees per second about its own z axis (positive: turning +x toward +y).
    float Speed() const { return _speed; }

protected:
    void OnUpdate() override;

private:
    float _speed = 0.0f;
};
