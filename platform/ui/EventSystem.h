#pragma once
// EventSystem: sends pointer clicks to widgets. A click is a press and a release of the
// primary mouse button, or a touch that begins and ends, over the same clickable object
// (so it is delivered in the frame of the release). It reaches the topmost clickable
// object under the pointer:
//
//   - Widgets are tried from the top down: canvases by sorting order, later siblings
//     before earlier ones, children before their parents. A widget is tried when it is
//     active and enabled, is a raycast target, contains the point and no canvas group
//     above it has blocksRaycasts off.
//   - The widget's handler object is the nearest object, from the widget's own upwards,
//     that carries a PointerClickHandler (a Button is one).
//   - A handler object that can take the click (one handler active and enabled, every
//     Button on it interactable, no canvas group above it with interactable off) gets
//     it; one that cannot is passed through to the widgets below.
//   - A widget with no handler object (a panel's background) stops the search: nothing
//     below a solid widget is clicked.
//
// Submit is the keyboard's and the controller's click: the Enter key (and a controller's
// A button, which presses Enter) clicks the default button of the panel on top. Of the
// buttons marked isDefault that can take a click now (active, enabled, interactable, no
// canvas group above saying otherwise), it takes the topmost, in the order above, that a
// pointer click at its centre would reach: one that a pop-up covers (its blocking
// background, or any widget over that point) is passed over. So a modal pop-up without a
// default button of its own makes Submit do nothing, rather than press what lies under it.
//
// Focus: the keys and a controller move a focus between the buttons of the panel on top,
// the buttons that a pointer click at their centre would reach now (so a pop-up's
// backdrop keeps the focus on the pop-up) and that are navigable (Button.h), and the
// sliders reached the same way: on a slider, left and right move its value a key step
// (Slider.h) instead of the focus, and Enter does nothing. The arrow
// keys (a controller's d-pad and left stick press them) move it to the nearest button
// that way; Tab and Shift-Tab to the next and the one before in reading order (rows top
// to bottom, each left to right), round the end. The first such key shows the focus on
// the panel's default button (else its first button) and does not move it; a pointer
// press hides it again. While it shows, Enter presses the focused button instead of the
// default one, and when its button goes (the panel hides, a pop-up covers it) the focus
// moves to the new panel on top's default button, or back to the button it left when
// that is on top again (a pop-up closed, a sub-panel went back). With no navigable button on top (a
// run in play) the keys do nothing here, and the arrows are the game's alone.
//
// Pointers and the Enter key are read once per frame at its start, on both backends: the
// window backend feeds mouse, touch and key events, the headless one scripted input.
// Clicks arrive whatever the time scale.

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class SceneObject;

class EventSystem {
public:
    // The object that a click at this screen point would reach now, or null.
    static SceneObject* ClickTargetAt(Vector2 screenPoint);
    // Whether any widget that takes pointer hits lies under the point.
    static bool IsPointerOverWidget(Vector2 screenPoint);
    // Clicks at a point now, as a press and release there would; returns whether an
    // object took the click.
    static bool ClickAt(Vector2 screenPoint);
    // Sends a click to the handlers on `target`, in component order. What a handler
    // throws is logged with its object and the frame goes on.
    static void SendClick(SceneObject& target);
    // Clicks the default button of the panel on top (see above); returns whether one was.
    static bool Submit();
    // The object of the focused button while the focus shows, else null.
    static SceneObject* Focused();
    // Shows the focus on `button`'s object, as keys that reached it would.
    static void Focus(SceneObject& button);

    // For the UI module: this frame's presses and releases, and a submit.
    void ProcessPointers();
    // The frame's focus moves, then Enter (on the focused button, else Submit).
    void ProcessSubmit();
    void Reset();

private:
    struct Pointer {
        bool used = false;
        int fingerId = 0;
        Ref<SceneObject> pressed;
    };
    Pointer& Slot(int fingerId);
    void Press(Pointer& pointer, Vector2 position);
    void Release(Pointer& pointer, Vector2 position);

    Pointer _mouse;
    std::array<Pointer, 10> _touches;
};

}  // namespace engine
