#include "ui/GameOverSummary.h"

#include <string>

#include "platform/scene/TypeRegistry.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(GameOverSummary, "GameOverSummary");

void GameOverSummary::OnEnable() {
    if (_card && !_measured) {
        _fullSize = _card->SizeDelta();
        _fullPosition = _card->AnchoredPosition();
        _measured = true;
    }
    Fill();
    FitCard();
}

// The panel fills its texts once it has settled; these follow the run as it stands, every
// frame, so a continue and a second game over show the new figures.
void GameOverSummary::OnUpdate() {
    Fill();
    FitCard();
}

void GameOverSummary::Fill() {
    if (!_tally) return;
    const bool best = _tally->NewBest();
    if (_newBest && _newBest->ActiveSelf() != best) _newBest->SetActive(best);
    if (_scoreCaption && _scoreCaption->ActiveSelf() == best) _scoreCaption->SetActive(!best);
    if (_coinsTxt) {
        std::string text = "+" + std::to_string(_tally->CoinsThisRun());
        if (_coinsTxt->GetText() != text) _coinsTxt->SetText(std::move(text));
    }
}

void GameOverSummary::FitCard() {
    if (!_card || !_measured) return;
    const bool collapse = !_continueBar || !_continueBar->ActiveSelf();
    if (collapse == _collapsed) return;
    _collapsed = collapse;
    const float shorter = collapse ? _collapse : 0.0f;
    // Shorter by `shorter` with the top edge where it was: the centre moves up by half of it.
    _card->SetSizeDelta({_fullSize.x, _fullSize.y - shorter});
    _card->SetAnchoredPosition({_fullPosition.x, _fullPosition.y + shorter * 0.5f});
}

}  // namespace Game
