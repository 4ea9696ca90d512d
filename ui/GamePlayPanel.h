#pragma once
// Game::GamePlayPanel: the in-run screen: the score, a floating "+1" beside the ball for
// each point scored, and the restart and main-menu buttons.

#include <string>

#include "base/ShowHidable.h"
#include "level/PointsFeedback.h"
#include "platform/core/Event.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "run/LevelManager.h"

namespace Game {

class GamePlayPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<GamePlayPanel>& f) {
        ShowHidable::DescribeFields(f);
        f.Add("_scoreTxt", &GamePlayPanel::_scoreTxt);
        f.Add("_scorePrefix", &GamePlayPanel::_scorePrefix);
        f.Add("_pointsFeedbackTemplate", &GamePlayPanel::_pointsFeedbackTemplate);
        f.Add("_pointsFeedbackLayer", &GamePlayPanel::_pointsFeedbackLayer);
    }
    static void DescribeMethods(engine::MethodList<GamePlayPanel>& m) {
        m.Add("OnClickRestart", &GamePlayPanel::OnClickRestart);
        m.Add("OnClickMainMenu", &GamePlayPanel::OnClickMainMenu);
        m.Add("Exit", &GamePlayPanel::Exit);
    }

    // The run controller of the scene (its Instance), or null.
    Game::LevelManager* LevelManager() const { return Game::LevelManager::Instance(); }

    // A new run at once, in this scene.
    void OnClickRestart();
    // Reloads the scene without a loading screen, which brings back the menu.
    void OnClickMainMenu();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void LevelManagerOnScored(const ScoreInfo& scoreInfo);
    void PlaceFeedback(PointsFeedback& feedback, engine::Vector3 point);

    engine::Ref<engine::Text> _scoreTxt;
    std::string _scorePrefix;
    engine::Ref<PointsFeedback> _pointsFeedbackTemplate;
    // Where the labels go (the panel itself when empty); its canvas group hides them while
    // the game is paused, when they stand still.
    engine::Ref<engine::CanvasGroup> _pointsFeedbackLayer;
    bool _nextSideRight = true;
    engine::Subscription _scored;
};

}  // namespace Game
