#pragma once
// Game::BackKeyHandler: the phone's back button, which is Escape on a desktop, and the
// run's pause when the game loses the player's attention. One press of back:
//   1. closes the topmost pop-up that is up and settled (the shared update and rating
//      prompts first, then the scene's pop-ups in the order listed, topmost first);
//   2. otherwise, during a run, pauses it, or resumes it when it is paused;
//   3. otherwise, on the menu, asks whether to quit.
// A pop-up that is still animating swallows the press, so a quick double press cannot
// skip past it. When the window loses focus or the application is paused while the ball
// is rolling, the run pauses through the pause button's own path and stays paused until
// the player resumes it. The pause key (a controller's Start) pauses and resumes a run.

#include <vector>

#include "base/ShowHidable.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "ui/GamePlayPanel.h"
#include "ui/MenuPanel.h"
#include "ui/PauseButton.h"
#include "ui/PopUpPanel.h"

namespace Game {

class BackKeyHandler : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<BackKeyHandler>& f) {
        f.Add("_popUps", &BackKeyHandler::_popUps);
        f.Add("_menuPanel", &BackKeyHandler::_menuPanel);
        f.Add("_quitPopUp", &BackKeyHandler::_quitPopUp);
        f.Add("_gamePlayPanel", &BackKeyHandler::_gamePlayPanel);
        f.Add("_pauseButton", &BackKeyHandler::_pauseButton);
    }

    // What one press of back does (see above).
    void Back();

protected:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    bool ClosePopUp();
    // The ball is rolling and the in-run panel, with its pause button, is up.
    bool RunOnScreen() const;

    std::vector<engine::Ref<ShowHidable>> _popUps;
    engine::Ref<MenuPanel> _menuPanel;
    engine::Ref<PopUpPanel> _quitPopUp;
    engine::Ref<GamePlayPanel> _gamePlayPanel;
    engine::Ref<Pause::PauseButton> _pauseButton;
};

}  // namespace Game
