/*
 * Fills a tile from its view model and keeps a copy for MViewModel.
 */
#include "ui/SkinTileUI.h"

#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(SkinTileUI, "SkinTileUI");

void SkinTileUI::SetMViewModel(const ViewModel& viewModel) {
    // A model without a skin gives the image an empty sprite reference.
    _img->SetSprite(engine::Ref<engine::Sprite>(viewModel.Skin ? viewModel.Skin->Icon() : nullptr));
    _lockedEffectGO->SetActive(viewModel.Locked);
    if (viewModel.Locked && viewModel.Skin) _priceTxt->SetText(std::to_string(viewModel.Skin->LockDetails().coins));
    _mViewModel = viewModel;
}
