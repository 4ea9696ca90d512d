#pragma once
// SwitchButton: what the on-screen switches for music and sound effects share. Each flips
// its stored switch when clicked and shows sprite 0 while it is on, sprite 1 while it is off.

#include <array>

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClickHandler.h"
#include "values/ValueField.h"

namespace Tavrin::Audio::AddOns {

class SwitchButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    void OnPointerClick() override;
    // Shows the sprite for `enable`.
    void ValueChanged(bool enable);

protected:
    SwitchButton(const char* key) : _switch(key) {}
    void OnCreate() override;
    void OnDestroy() override;

    std::array<engine::Ref<engine::Sprite>, 2> _sprites;
    ObjectEssentials::Scriptable::ValueField<bool> _switch;
    engine::Ref<engine::Button> _button;
};

}  // namespace Tavrin::Audio::AddOns
