#pragma once
// Game::GameOverSummary: what the game-over card says beside the score: NEW BEST when the
// run beat the best score that stood when it started (in place of the score's caption),
// and the coins the run collected. When the continue offer's bar has run out (or no
// continue is left) the card closes up the room the offer took: it grows shorter by
// `_collapse` units with its top edge kept, so what hangs from its bottom (the restart
// button) moves up under the texts.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/RunTally.h"

namespace Game {

class GameOverSummary : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<GameOverSummary>& f) {
        f.Add("_tally", &GameOverSummary::_tally);
        f.Add("_newBest", &GameOverSummary::_newBest);
        f.Add("_scoreCaption", &GameOverSummary::_scoreCaption);
        f.Add("_coinsTxt", &GameOverSummary::_coinsTxt);
        f.Add("_continueBar", &GameOverSummary::_continueBar);
        f.Add("_card", &GameOverSummary::_card);
        f.Add("_collapse", &GameOverSummary::_collapse);
    }

    bool Collapsed() const { return _collapsed; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Fill();
    void FitCard();

    engine::Ref<RunTally> _tally;
    engine::Ref<engine::SceneObject> _newBest;
    engine::Ref<engine::SceneObject> _scoreCaption;
    engine::Ref<engine::Text> _coinsTxt;
    engine::Ref<engine::SceneObject> _continueBar;
    engine::Ref<engine::RectTransform> _card;
    float _collapse = 0.0f;  // canvas units

    bool _collapsed = false;
    bool _measured = false;
    engine::Vector2 _fullSize{0.0f, 0.0f};
    engine::Vector2 _fullPosition{0.0f, 0.0f};
};

}  // namespace Game
