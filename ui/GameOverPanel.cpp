#include "ui/GameOverPanel.h"

#include <fmt/format.h>

#include <string>

#include "ads/MyAdsController.h"
#include "platform/ads/MediationSdk.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"
#include "ui/RatingPopUp.h"
#include "ui/SceneAccess.h"
#include "ui/SharedUIManager.h"

using MyGame::GameManager;

namespace Game {

ENGINE_REGISTER_COMPONENT(GameOverPanel, "GameOverPanel");

// The texts are set as the show begins, so that its opening animation shows this run's
// numbers, and again once it has settled.
void GameOverPanel::Show(bool animate, Action completed) {
    if (!Showing()) FillScores();
    ShowHidable::Show(animate, std::move(completed));
}

void GameOverPanel::FillScores() {
    LevelManager& level = RequireLevelManager();
    _scoreTxt->SetText(std::to_string(level.Score()));
    // The run controller has stored a new best already, so a new best shows the run's score.
    _bestTxt->SetText(fmt::format("BEST - {0}", GameManager::BEST_SCORE()));
}

void GameOverPanel::CancelScheduled() { CancelInvokes(); }

void GameOverPanel::OnShowCompleted() {
    LevelManager& level = RequireLevelManager();
    if (level.ContinueCount() > 3) {
        _continueProgressBar->Owner().SetActive(false);
        ShowRestart();
    } else {
        _continueProgressBar->Owner().SetActive(true);  // restarts its countdown
        Invoke([this] { ShowRestart(); }, 1.0f);
    }
    FillScores();
    if (level.Score() >= GameManager::BEST_SCORE() && Tavrin::Store::RatingPopUp::Available())
        Invoke([this] { ShowRating(); }, 1.0f);
    ShowHidable::OnShowCompleted();
}

void GameOverPanel::ShowRestart() { _restartBtn->Owner().SetActive(true); }

// A prompt that the player left up from an earlier game over stays as it is.
void GameOverPanel::ShowRating() {
    Tavrin::Store::RatingPopUp* prompt = SharedUIManager::RatingPopUp();
    if (prompt && !prompt->Showing()) prompt->Show(true, nullptr);
}

// The offer stands while the panel is up and not going, the run has a continue left
// and the bar has not run out, wherever the scene puts the button (beside the bar it
// outlives it; a second tap lands during the hide animation).
bool GameOverPanel::ContinueOffered() const {
    if (CurrentShowState() == ShowState::HideAnimation) return false;
    if (!RequireLevelManager().AbleToContinue()) return false;
    return _continueProgressBar && _continueProgressBar->Owner().ActiveInHierarchy();
}

void GameOverPanel::OnClickContinue() {
    if (!ContinueOffered()) return;
    if (!engine::SceneObject::FindObjectOfType<MyAdsController>()) return;
    if (!engine::ads::MediationSdk::Exists()) return;
    engine::ads::MediationSdk& sdk = engine::ads::MediationSdk::Current();
    if (!sdk.IsRewardedVideoAvailable()) return;
    sdk.ShowRewardedVideo();
    RequireLevelManager().ContinueTheGame();
    Hide(true, nullptr);
}

// Without an ad controller in the scene there is nothing to ask; the restart goes on.
void GameOverPanel::OnClickRestart() {
    if (auto* ads = engine::SceneObject::FindObjectOfType<MyAdsController>()) ads->ShowInterstitialAd();
    GameManager::LoadScene(engine::Scenes::Active().Name(), false, 1.0f);
}

}  // namespace Game
