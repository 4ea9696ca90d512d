#pragma once
// PlayerSkins: the skin catalogue, a data asset loaded from "PlayerSkins". Iterating
// it gives the skins in the designer's order.

#include <string_view>
#include <vector>

#include "economy/PlayerSkin.h"
#include "platform/resources/DataAsset.h"

class PlayerSkins : public engine::DataAsset {
public:
    static constexpr std::string_view DEFAULT_NAME = "PlayerSkins";

    // Valid while the asset stays loaded.
    const std::vector<PlayerSkin>& Skins() const { return _playerSkins; }
    auto begin() const { return _playerSkins.begin(); }
    auto end() const { return _playerSkins.end(); }

    static void DescribeFields(engine::FieldList<PlayerSkins>& f) { f.Add("_playerSkins", &PlayerSkins::_playerSkins); }

private:
    std::vector<PlayerSkin> _playerSkins;
};
