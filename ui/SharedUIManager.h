#pragma once
// SharedUIManager: the shared UI object that lives across scenes with the loading screen,
// the rating prompt and the update prompt. It also tells the rating prompt how many games
// have been played, so that the prompt is offered at its thresholds.

#include "base/LoadingPanel.h"
#include "base/Singleton.h"
#include "platform/scene/Fields.h"
#include "ui/RatingPopUp.h"
#include "ui/UpdatePanel.h"

class SharedUIManager : public MyGame::Singleton<SharedUIManager> {
public:
    static void DescribeFields(engine::FieldList<SharedUIManager>& f) {
        f.Add("_loadingPanel", &SharedUIManager::_loadingPanel);
        f.Add("_ratingPopUp", &SharedUIManager::_ratingPopUp);
        f.Add("_updatePanel", &SharedUIManager::_updatePanel);
    }

    // The registered instance's panels, or null when there is no instance (or it is gone).
    static ::LoadingPanel* LoadingPanel();
    static Tavrin::Store::RatingPopUp* RatingPopUp();
    static ::UpdatePanel* UpdatePanel();

protected:
    // The rating prompt counts the games played (the host's side of the prompt).
    void OnInit() override;

private:
    engine::Ref<::LoadingPanel> _loadingPanel;
    engine::Ref<Tavrin::Store::RatingPopUp> _ratingPopUp;
    engine::Ref<::UpdatePanel> _updatePanel;
};
