#pragma once
// SkinTileUI: one skin in the shop's grid: its icon, a lock with the price while the skin
// is locked, and a highlight while it is the selected skin. Its button calls OnClicked,
// which the shop listens to through Clicked.

#include "economy/ISkin.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SkinTileUI : public engine::Behaviour {
public:
    // What the tile shows. The skin belongs to the catalogue and lives while it is loaded.
    struct ViewModel {
        const ISkin* Skin = nullptr;
        bool Locked = false;
    };

    static void DescribeFields(engine::FieldList<SkinTileUI>& f) {
        f.Add("_selectedEffectGO", &SkinTileUI::_selectedEffectGO);
        f.Add("_lockedEffectGO", &SkinTileUI::_lockedEffectGO);
        f.Add("_priceTxt", &SkinTileUI::_priceTxt);
        f.Add("_img", &SkinTileUI::_img);
    }
    static void DescribeMethods(engine::MethodList<SkinTileUI>& m) { m.Add("OnClicked", &SkinTileUI::OnClicked); }

    engine::Event<SkinTileUI&> Clicked;

    const ViewModel& MViewModel() const { return _mViewModel; }
    // Shows the skin's icon, the lock exactly while locked and then the price (an unlocked
    // tile keeps whatever price label it had), and keeps the model.
    void SetMViewModel(const ViewModel& viewModel);

    // Whether the highlight is on.
    bool Selected() const { return _selectedEffectGO->ActiveSelf(); }
    void SetSelected(bool selected) { _selectedEffectGO->SetActive(selected); }

    // Raises Clicked with this tile.
    void OnClicked() { Clicked.Raise(*this); }

private:
    engine::Ref<engine::SceneObject> _selectedEffectGO;
    engine::Ref<engine::SceneObject> _lockedEffectGO;
    engine::Ref<engine::Text> _priceTxt;
    engine::Ref<engine::Image> _img;
    ViewModel _mViewModel;
};
