#pragma once
// Game::GameOverPanel: the end of a run: the score and the best score, the continue offer
// with its draining bar while continues are left, the restart button (1.0 s after the
// panel settled, at once when no continue is left) and, when the run reached the best
// score, the rating prompt 1.0 s after settling.
//
// The delayed restart button and rating prompt are scheduled calls, not routines: they
// come even when a continue hid the panel meanwhile, so the restart button is there the
// next time the panel shows.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/TimeOutProgressBar.h"

namespace Game {

class GameOverPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<GameOverPanel>& f) {
        ShowHidable::DescribeFields(f);
        f.Add("_continueProgressBar", &GameOverPanel::_continueProgressBar);
        f.Add("_restartBtn", &GameOverPanel::_restartBtn);
        f.Add("_scoreTxt", &GameOverPanel::_scoreTxt);
        f.Add("_bestTxt", &GameOverPanel::_bestTxt);
    }
    static void DescribeMethods(engine::MethodList<GameOverPanel>& m) {
        m.Add("OnClickContinue", &GameOverPanel::OnClickContinue);
        m.Add("OnClickRestart", &GameOverPanel::OnClickRestart);
        m.Add("Exit", &GameOverPanel::Exit);
    }

    void Show(bool animate, Action completed) override { ShowHidable::Show(animate, std::move(completed)); }

    // While the continue is offered (below), with an ad controller in the scene and a
    // rewarded video ready: shows the video, continues the run at once (the reward is not
    // waited for) and hides this panel. Otherwise nothing happens.
    void OnClickContinue();
    // Asks for an interstitial, then reloads the scene without a loading screen.
    void OnClickRestart();

protected:
    void OnShowCompleted() override;

private:
    // Whether a continue is on offer: the panel is not hiding, the run has a continue left
    // and the continue bar is still running.
    bool ContinueOffered() const;
    void ShowRestart();
    void ShowRating();

    engine::Ref<TimeOutProgressBar> _continueProgressBar;
    engine::Ref<engine::Button> _restartBtn;
    engine::Ref<engine::Text> _scoreTxt;
    engine::Ref<engine::Text> _bestTxt;
};

}  // namespace Game
