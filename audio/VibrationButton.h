#pragma once
// VibrationButton: the on-screen vibration switch ("VIBRATION"): whether a hit that costs
// a life vibrates the phone and rumbles a controller.

#include "audio/SwitchButton.h"

namespace Tavrin::Audio::AddOns {

class VibrationButton : public SwitchButton {
public:
    VibrationButton() : SwitchButton("VIBRATION") {}
    static void DescribeFields(engine::FieldList<VibrationButton>& f) {
        f.Add("_vibrationEnableAndDisableSprites", &VibrationButton::_sprites);
        f.Add("_vibrationEnable", &VibrationButton::_switch);
    }
};

}  // namespace Tavrin::Audio::AddOns
