#pragma once
// PointsFeedback: the floating "+1" label shown where a point was scored. It grows in
// while drifting along Direction, then drifts on and fades out, and removes its object
// `_lifeTime` seconds after that.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Text.h"

class PointsFeedback : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<PointsFeedback>& f) {
        f.Add("_text", &PointsFeedback::_text);
        f.Add("_lifeTime", &PointsFeedback::_lifeTime);
        f.Add("_value", &PointsFeedback::_value);
        f.Add("Direction", &PointsFeedback::Direction);
    }

    int Value() const { return _value; }
    // Shows "+n" for a positive value, "-n" (the magnitude) for any other.
    void SetValue(int value);

    // Where the label drifts: not normalised, its length scales the drift.
    engine::Vector2 Direction{0.0f, 0.0f};

protected:
    void OnStart() override { StartRoutine(Float()); }

private:
    engine::Routine Float();

    engine::Ref<engine::Text> _text;
    float _lifeTime = 3.0f;
    int _value = 0;
};
