#pragma once
// Pause::PausedView: shows the pause screen (resume, restart, menu) exactly while the
// pause button holds the game paused. It sits on an object of the in-run panel, so the
// screen goes away with the panel.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/PauseButton.h"

namespace Pause {

class PausedView : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<PausedView>& f) {
        f.Add("_pauseButton", &PausedView::_pauseButton);
        f.Add("_view", &PausedView::_view);
    }

protected:
    void OnEnable() override { Follow(); }
    // Frame hooks run at a time scale of 0 too, which is when this matters.
    void OnUpdate() override { Follow(); }

private:
    void Follow();

    engine::Ref<PauseButton> _pauseButton;
    engine::Ref<engine::SceneObject> _view;
};

}  // namespace Pause
