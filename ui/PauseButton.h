#pragma once
// Pause::PauseButton: pauses and resumes the game through the global time scale (0 while
// paused), which freezes every delay, countdown and animation of the game. The button on
// the same object shows sprite 0 while the game runs and sprite 1 while it is paused; the
// optional back button is visible only while it runs. The first click after the scene
// loads pauses.
//
// A pause belongs to the scene whose button made it: when that scene goes (restart and
// main menu reload it) the button gives the time scale back, so the next scene starts
// running with its button unpaused. A full-screen ad that holds the time scale at that
// moment keeps its hold until it closes (the ad network sees to that).

#include <array>

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClickHandler.h"

namespace Pause {

class PauseButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    static void DescribeFields(engine::FieldList<PauseButton>& f) {
        f.Add("_pauseEnableAndDisableSprites", &PauseButton::_pauseEnableAndDisableSprites);
        f.Add("backButton", &PauseButton::backButton);
    }
    // A resume button of a pause screen, the back key and a lost window focus all go
    // through the click's own path.
    static void DescribeMethods(engine::MethodList<PauseButton>& m) { m.Add("OnPointerClick", &PauseButton::OnPointerClick); }

    void OnPointerClick() override;
    // Shows the state: the running sprite and the back button, or the paused sprite.
    void ValueChanged(bool running);
    // True while the game runs, false while this button holds it paused.
    bool Running() const { return _pressed; }

    engine::Ref<engine::SceneObject> backButton;

protected:
    void OnCreate() override { _button = GetComponent<engine::Button>(); }
    void OnDestroy() override;

private:
    std::array<engine::Ref<engine::Sprite>, 2> _pauseEnableAndDisableSprites;
    engine::Ref<engine::Button> _button;
    bool _pressed = true;  // true while the game runs; not stored with the scene
};

}  // namespace Pause
