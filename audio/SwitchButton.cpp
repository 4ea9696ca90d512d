/*
 * Keeps the picture of both switch buttons in step with a stored boolean. A click only writes the
 * flipped value; the sprite is left to the callback bound in OnCreate.
 */
#include "audio/MusicButton.h"
#include "audio/SoundButton.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace Tavrin::Audio::AddOns {

ENGINE_REGISTER_COMPONENT(MusicButton, "Tavrin.Audio.AddOns.MusicButton");
ENGINE_REGISTER_COMPONENT(SoundButton, "Tavrin.Audio.AddOns.SoundButton");

void SwitchButton::OnCreate() {
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    ObjectEssentials::IValue<bool>* value = _switch.Item();
    if (!value) return;  // the registry has said which key is missing
    // Shows the stored state straight away, since the callback bound below is for later changes.
    ValueChanged(value->Get());
    // The callback captures this, and the same pointer is the key OnDestroy unbinds with, so the
    // binding ends with the button.
    value->Binder().Bind([this](const bool& enable) { ValueChanged(enable); }, this);
}

void SwitchButton::OnDestroy() {
    if (ObjectEssentials::IValue<bool>* value = _switch.Item()) value->Binder().UnBind(this);
}

void SwitchButton::ValueChanged(bool enable) {
    engine::Image* image = _button ? _button->TargetImage() : nullptr;
    if (image) image->SetSprite(_sprites[enable ? 0 : 1]);
}

void SwitchButton::OnPointerClick() {
    if (ObjectEssentials::IValue<bool>* value = _switch.Item()) value->Set(!value->Get());
}

bool SoundButton::SoundEnable() const {
    ObjectEssentials::IValue<bool>* value = _switch.Item();
    return value && value->Get();
}

}  // namespace Tavrin::Audio::AddOns
