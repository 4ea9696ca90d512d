#pragma once
// A skin record of the catalogue (PlayerSkins).

#include <string>

#include "economy/ISkin.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Fields.h"

struct PlayerSkin : public ISkin {
    std::string id;                        // unique, non-empty
    engine::Ref<engine::Sprite> icon;      // the shop tile's picture
    bool preLocked = false;
    ::LockDetails lockDetails;             // the price when pre-locked
    engine::Ref<engine::Sprite> renderSprite;  // drawn for the character during a run

    const std::string& Id() const override { return id; }
    engine::Sprite* Icon() const override { return icon.Get(); }
    bool PreLocked() const override { return preLocked; }
    const ::LockDetails& LockDetails() const override { return lockDetails; }

    static void DescribeFields(engine::FieldList<PlayerSkin>& f) {
        f.Add("id", &PlayerSkin::id);
        f.Add("icon", &PlayerSkin::icon);
        f.Add("preLocked", &PlayerSkin::preLocked);
        f.Add("lockDetails", &PlayerSkin::lockDetails);
        f.Add("renderSprite", &PlayerSkin::renderSprite);
    }
};
