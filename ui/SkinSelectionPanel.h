#pragma once
// SkinSelectionPanel: the skin shop: a grid with one tile per skin of one kind, in
// catalogue order, built once when the shop is first created. Tapping an unlocked tile
// selects its skin; tapping a locked one buys it when the coins cover the price (equal
// is enough) and selects it, or else shows the not-enough-coins pop-up and changes
// nothing. Every selection is stored at once by the catalogue, which announces it (also
// when the tile was selected already).
//
// Before its first frame the shop widens the grid's column spacing to share out the
// free width, when the grid has a fixed column count and its spacing is tight.

#include <vector>

#include "base/ShowHidable.h"
#include "economy/ISkin.h"
#include "economy/SkinType.h"
#include "platform/core/Event.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "ui/SkinTileUI.h"
#include "values/ValueField.h"

class SkinSelectionPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<SkinSelectionPanel>& f) {
        ShowHidable::DescribeFields(f);
        f.Add("_skinTileUITemplate", &SkinSelectionPanel::_skinTileUITemplate);
        f.Add("_content", &SkinSelectionPanel::_content);
        f.Add("_skinType", &SkinSelectionPanel::_skinType);
        f.Add("_coinsField", &SkinSelectionPanel::_coinsField);
    }
    static void DescribeMethods(engine::MethodList<SkinSelectionPanel>& m) {
        m.Add("OnClickPrivacy", &SkinSelectionPanel::OnClickPrivacy);
        m.Add("Exit", &SkinSelectionPanel::Exit);
    }

    ::SkinType SkinType() const { return _skinType; }
    // The coins held (0 when there is no coin value).
    int Coins() const;
    SkinTileUI* SelectedTile() const { return _selectedTile.Get(); }
    // Moves the highlight to `tile` and stores its skin as the selection, also when it
    // was selected already.
    void SetSelectedTile(SkinTileUI& tile);
    // The tiles, in catalogue order.
    const std::vector<engine::Ref<SkinTileUI>>& Tiles() const { return _tiles; }

    // Logs the click and opens the privacy policy in the browser.
    void OnClickPrivacy();

protected:
    void OnCreate() override;
    void OnStart() override;

    std::vector<const ISkin*> Skins() const;
    const ISkin* SelectedSkin() const;
    void SetSelectedSkin(const ISkin& skin);

private:
    void BuildTiles();
    void SelectStoredSkin();
    void SpreadGridColumns();
    void SkinTileOnClicked(SkinTileUI& tile);

    engine::Ref<SkinTileUI> _skinTileUITemplate;
    engine::Ref<engine::RectTransform> _content;
    ::SkinType _skinType = ::SkinType::Player;
    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coinsField{"COINS"};
    std::vector<engine::Ref<SkinTileUI>> _tiles;
    engine::Ref<SkinTileUI> _selectedTile;
    std::vector<engine::Subscription> _tileClicks;
};
