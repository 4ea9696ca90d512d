/*
 * Ties the shared switch button to the "MUSIC" key and maps this button's serialized field names
 * onto the inherited sprites and switch.
 */
#pragma once
// MusicButton: the on-screen music switch ("MUSIC").

#include "audio/SwitchButton.h"

namespace Tavrin::Audio::AddOns {

class MusicButton : public SwitchButton {
public:
    MusicButton() : SwitchButton("MUSIC") {}
    static void DescribeFields(engine::FieldList<MusicButton>& f) {
        f.Add("_musicEnableAndDisableSprites", &MusicButton::_sprites);
        f.Add("_musicValue", &MusicButton::_switch);
    }
};

}  // namespace Tavrin::Audio::AddOns
