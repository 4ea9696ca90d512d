#pragma once
// SoundButton: the on-screen sound-effect switch ("SOUND_EFFECT").

#include "audio/SwitchButton.h"

namespace Tavrin::Audio::AddOns {

class SoundButton : public SwitchButton {
public:
    SoundButton() : SwitchButton("SOUND_EFFECT") {}
    static void DescribeFields(engine::FieldList<SoundButton>& f) {
        f.Add("_soundEnableAndDisableSprites", &SoundButton::_sprites);
        f.Add("_soundEffectEnable", &SoundButton::_switch);
    }
    // The switch behind the button.
    bool SoundEnable() const;
};

}  // namespace Tavrin::Audio::AddOns
