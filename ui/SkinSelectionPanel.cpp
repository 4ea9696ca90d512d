#include "ui/SkinSelectionPanel.h"

#include "economy/ResourceManager.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/Clone.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/GridLayoutGroup.h"
#include "ui/DontHaveEnoughCoinsPopUp.h"
#include "ui/SceneAccess.h"

ENGINE_REGISTER_COMPONENT(SkinSelectionPanel, "SkinSelectionPanel");

// ---- Properties

int SkinSelectionPanel::Coins() const {
    auto* coins = _coinsField.Item();
    return coins ? coins->Get() : 0;
}

std::vector<const ISkin*> SkinSelectionPanel::Skins() const { return ResourceManager::GetSkins(_skinType); }

const ISkin* SkinSelectionPanel::SelectedSkin() const {
    return ResourceManager::GetSkinById(ResourceManager::GetSelectedSkin(_skinType));
}

void SkinSelectionPanel::SetSelectedSkin(const ISkin& skin) { ResourceManager::SetSelectedSkin(skin.Id(), _skinType); }

void SkinSelectionPanel::SetSelectedTile(SkinTileUI& tile) {
    if (_selectedTile) _selectedTile->SetSelected(false);
    _selectedTile = engine::Ref<SkinTileUI>(&tile);
    tile.SetSelected(true);
    if (const ISkin* skin = tile.MViewModel().Skin) SetSelectedSkin(*skin);
}

// ---- Building the shop

void SkinSelectionPanel::OnCreate() {
    BuildTiles();
    SelectStoredSkin();
}

void SkinSelectionPanel::BuildTiles() {
    for (const ISkin* skin : Skins()) {
        SkinTileUI& tile = engine::Clone(*_skinTileUITemplate, _content.Get());
        tile.Owner().SetName("Skin " + skin->Id());  // so that scripted input can press it by name
        tile.Owner().SetActive(true);  // the template is usually kept inactive
        tile.SetMViewModel({skin, ResourceManager::IsSkinLocked(skin->Id())});
        _tileClicks.push_back(tile.Clicked.Subscribe([this](SkinTileUI& clicked) { SkinTileOnClicked(clicked); }));
        _tiles.emplace_back(&tile);
    }
}

// The catalogue answers with its first skin when nothing (or an unknown id) is stored. A
// selection that names no skin of this shop's list selects the shop's first tile, so
// that the shop never opens without a highlight.
void SkinSelectionPanel::SelectStoredSkin() {
    const ISkin* selected = SelectedSkin();
    for (const auto& tile : _tiles) {
        if (tile && selected && tile->MViewModel().Skin && tile->MViewModel().Skin->Id() == selected->Id()) {
            SetSelectedTile(*tile);
            return;
        }
    }
    if (!_tiles.empty() && _tiles.front()) SetSelectedTile(*_tiles.front());
}

void SkinSelectionPanel::OnStart() { SpreadGridColumns(); }

// The free width of a row, shared among the gaps between and beside the columns; the
// columns move apart only when their spacing is under half of a share.
void SkinSelectionPanel::SpreadGridColumns() {
    if (!_content) return;
    auto* grid = _content->Owner().GetComponent<engine::GridLayoutGroup>();
    if (!grid || grid->Constraint() != engine::GridConstraint::FixedColumnCount) return;
    const int columns = grid->ConstraintCount();
    const float used = grid->CellSize().x * static_cast<float>(columns) + static_cast<float>(grid->Padding().Horizontal());
    const float free = (_content->Size().x - used) / static_cast<float>(columns + 1);
    if (2.0f * grid->Spacing().x < free) grid->SetSpacing({free * 0.8f, grid->Spacing().y});
}

// ---- Buying and selecting

void SkinSelectionPanel::SkinTileOnClicked(SkinTileUI& tile) {
    const SkinTileUI::ViewModel model = tile.MViewModel();
    if (model.Locked && model.Skin) {
        if (Coins() < model.Skin->LockDetails().coins) {
            DontHaveEnoughCoinsPopUp* popUp = Game::RequireUIManager().DontHaveEnoughCoinsPopUp();
            if (!popUp) throw engine::MissingReferenceError("The UI manager has no not-enough-coins pop-up.");
            // Another locked tile tapped while the pop-up is up (or still going) finds it there.
            if (!popUp->Showing()) popUp->Show(true, nullptr);
            return;
        }
        if (ResourceManager::UnlockSkin(model.Skin->Id())) tile.SetMViewModel({model.Skin, false});
    }
    SetSelectedTile(tile);
}

void SkinSelectionPanel::OnClickPrivacy() {
    engine::Log::Info("clicked privacy policy");
    engine::Application::OpenUrl(engine::BuildSettings::Current().privacyPolicyUrl);
}
