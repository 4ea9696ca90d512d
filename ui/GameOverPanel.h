#pragma once
// Game::GameOverPanel: the end of a run: the score and the best score, the continue offer
// with its draining bar while continues are left, the restart button (1.0 s after the
// panel settled, at once when no continue is left) and, when the run reached the best
// score, the rating prompt 1.0 s after settling.
//
// The delayed restart button and rating prompt belong to the game over that scheduled
// them: a continue or a new run cancels them (CancelScheduled, called by the UI manager),
// so that no prompt comes over a continued run; the next game over schedules its own.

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

    // Fills the score and best texts as the show begins (and again once it has settled).
    void Show(bool animate, Action completed) override;
    // Cancels the restart button and rating prompt that the last game over scheduled.
    void CancelScheduled();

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
    void FillScores();
    void ShowRestart();
    void ShowRating();

    engine::Ref<TimeOutProgressBar> _continueProgressBar;
    engine::Ref<engine::Button> _restartBtn;
    engine::Ref<engine::Text> _scoreTxt;
    engine::Ref<engine::Text> _bestTxt;
};

}  // namespace Game
