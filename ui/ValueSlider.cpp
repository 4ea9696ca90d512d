/*
 * Enabling loads the stored float into the slider; from then until disabling, slider changes flow
 * back.
 */
#include "ui/ValueSlider.h"

#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ValueSlider, "ValueSlider");

void ValueSlider::OnEnable() {
    Tavrin::ObjectEssentials::IValue<float>* value = _value.Item();
    if (!_slider || !value) return;  // the registry has said which key is missing
    // No subscription is held during SetValue, so loading cannot store the value back.
    _changed.Reset();
    _slider->SetValue(value->Get());
    _changed = _slider->ValueChanged.Subscribe([this](float changed) {
        if (auto* stored = _value.Item()) stored->Set(changed);
    });
}
