#pragma once
// Game::UIManager: the main scene's UI coordinator. It holds the scene's panels and swaps
// them as the run controller announces a run starting, ending or being continued:
//
//   GameStarted         the in-run panel appears (unless it is up already: a restart from
//                       it starts a run while it shows)
//   GameOver            1.0 s of game time later the in-run panel goes and the game-over
//                       panel comes
//   ContinueRequested   the continue countdown appears; when it has hidden itself, the
//                       in-run panel comes back
//
// What a run has scheduled (the delayed game-over screen, the game-over panel's restart
// button and rating prompt) is its own: the next run's start and a continue cancel it.
//
// Instance is the manager of the running main scene; the skin shop, the menu and the
// settings panel reach the other panels through it.

#include "base/ShowHidable.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

class DontHaveEnoughCoinsPopUp;
class SkinSelectionPanel;
class SettingPanel;

namespace Game {

class GameOverPanel;
class MenuPanel;
class GamePlayPanel;
class ContinueWaitPanel;

class UIManager : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<UIManager>& f);

    // The manager of the running main scene; null before one was created or once it is gone.
    static UIManager* Instance() { return _instance.Get(); }

    Game::GameOverPanel* GameOverPanel() const { return _gameOverPanel.Get(); }
    Game::MenuPanel* MenuPanel() const { return _menuPanel.Get(); }
    Game::GamePlayPanel* GamePlayPanel() const { return _gamePlayPanel.Get(); }
    ::DontHaveEnoughCoinsPopUp* DontHaveEnoughCoinsPopUp() const { return _dontHaveEnoughCoinsPopUp.Get(); }
    ::SkinSelectionPanel* SkinsSelectionPanel() const { return _skinsSelectionPanel.Get(); }
    ::SettingPanel* SettingPanel() const { return _settingsPanel.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelManagerOnGameStarted();
    void LevelManagerOnGameOver();
    void LevelManagerOnContinueRequested();
    void ContinueWaitPanelOnShowStateChanged(IShowHideable& sender, bool showing);
    engine::Routine ShowGameOverAfterDelay();
    void CancelScheduledScreens();

    static inline engine::Ref<UIManager> _instance;
    engine::Ref<Game::GameOverPanel> _gameOverPanel;
    engine::Ref<Game::MenuPanel> _menuPanel;
    engine::Ref<Game::GamePlayPanel> _gamePlayPanel;
    engine::Ref<::DontHaveEnoughCoinsPopUp> _dontHaveEnoughCoinsPopUp;
    engine::Ref<::SkinSelectionPanel> _skinsSelectionPanel;
    engine::Ref<ContinueWaitPanel> _continueWaitPanel;
    engine::Ref<::SettingPanel> _settingsPanel;
    engine::RoutineHandle _gameOverRoutine;
    engine::Subscription _gameStarted, _gameOver, _continueRequested, _continueWaitShowState;
};

}  // namespace Game
