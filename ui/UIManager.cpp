/*
 * Turns the run announcements of LevelManager into panel changes. The subscriptions last from
 * OnEnable to OnDisable, and a game over goes through a routine because it has to wait before it
 * touches the panels. The end of the continue countdown is learned from that panel's own
 * show-state event, not from LevelManager.
 */
#include "ui/UIManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Routine.h"
#include "run/LevelManager.h"
#include "ui/ContinueWaitPanel.h"
#include "ui/DontHaveEnoughCoinsPopUp.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/MenuPanel.h"
#include "ui/SettingPanel.h"
#include "ui/SkinSelectionPanel.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(UIManager, "UIManager");

void UIManager::DescribeFields(engine::FieldList<UIManager>& f) {
    f.Add("_gameOverPanel", &UIManager::_gameOverPanel);
    f.Add("_menuPanel", &UIManager::_menuPanel);
    f.Add("_gamePlayPanel", &UIManager::_gamePlayPanel);
    f.Add("_dontHaveEnoughCoinsPopUp", &UIManager::_dontHaveEnoughCoinsPopUp);
    f.Add("_skinsSelectionPanel", &UIManager::_skinsSelectionPanel);
    f.Add("_continueWaitPanel", &UIManager::_continueWaitPanel);
    f.Add("_settingsPanel", &UIManager::_settingsPanel);
}

// A manager created later replaces this one as Instance().
void UIManager::OnCreate() { _instance = engine::Ref<UIManager>(this); }

void UIManager::OnEnable() {
    _gameStarted = LevelManager::GameStarted.Subscribe([this] { LevelManagerOnGameStarted(); });
    _gameOver = LevelManager::GameOver.Subscribe([this] { LevelManagerOnGameOver(); });
    _continueRequested = LevelManager::ContinueRequested.Subscribe([this] { LevelManagerOnContinueRequested(); });
    // The countdown is followed only when a panel is assigned at the time of enabling.
    if (_continueWaitPanel)
        _continueWaitShowState = _continueWaitPanel->ShowStateChanged().Subscribe(
            [this](IShowHideable& sender, bool showing) { ContinueWaitPanelOnShowStateChanged(sender, showing); });
}

// The callbacks capture this, so they are dropped here; OnEnable subscribes anew.
void UIManager::OnDisable() {
    _gameStarted.Reset();
    _gameOver.Reset();
    _continueRequested.Reset();
    _continueWaitShowState.Reset();
}

void UIManager::LevelManagerOnGameStarted() {
    if (!_gamePlayPanel->Showing()) _gamePlayPanel->Show(true, nullptr);
}

// Returns at once; the delay and the panel swap run in the routine.
void UIManager::LevelManagerOnGameOver() { StartRoutine(ShowGameOverAfterDelay()); }

// The run flow has the in-run panel up when the wait ends; should it be gone (hidden by
// other means meanwhile), only the game-over panel comes, instead of a refused hide
// stopping the sequence halfway.
engine::Routine UIManager::ShowGameOverAfterDelay() {
    co_await engine::WaitSeconds(1.0f);
    if (_gamePlayPanel && _gamePlayPanel->Showing()) _gamePlayPanel->Hide(true, nullptr);
    _gameOverPanel->Show(true, nullptr);
}

void UIManager::LevelManagerOnContinueRequested() { _continueWaitPanel->Show(true, nullptr); }

// Told of both showing and hiding, but only hiding matters: showing comes from the continue
// request itself. The sender can be ignored because one panel is subscribed to.
void UIManager::ContinueWaitPanelOnShowStateChanged(IShowHideable&, bool showing) {
    if (!showing) _gamePlayPanel->Show(true, nullptr);
}

}  // namespace Game
