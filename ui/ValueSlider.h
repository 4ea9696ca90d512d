#pragma once
// ValueSlider: keeps a slider and a stored float value (0..1) together: the slider shows
// the value when it is enabled and stores each change the player makes.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "values/ValueField.h"

class ValueSlider : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<ValueSlider>& f) {
        f.Add("_slider", &ValueSlider::_slider);
        f.Add("_value", &ValueSlider::_value);
    }

protected:
    void OnEnable() override;
    void OnDisable() override { _changed.Reset(); }

private:
    engine::Ref<engine::Slider> _slider;
    Tavrin::ObjectEssentials::Scriptable::ValueField<float> _value;
    engine::Subscription _changed;
};
