#pragma once
// ControllerKeys: game controllers as keys, so that the game reads one kind of input.
// The window backend reports each controller's buttons and left stick here; the keys of
// platform/input/Input.h follow, held while any connected controller holds them:
//
//   left stick left / right, left / right shoulder, d-pad left / right   Left / Right
//   left stick up / down, d-pad up / down                               Up / Down
//   A                                                                   Enter
//   B                                                                   Escape
//   Start                                                               Pause
//
// The stick steers once it leaves the dead zone, like an arrow key held down: there is
// no half rate. Up and down move the focus between buttons (platform/ui/EventSystem.h). It counts as pushed past EngageAt of its travel and as centred again only
// below ReleaseAt, so that a stick resting near the edge does not flicker.

#include <vector>

namespace engine {

class InputState;

enum class ControllerButton { A, B, Start, LeftShoulder, RightShoulder, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

class ControllerKeys {
public:
    static constexpr float EngageAt = 0.4f;   // of the stick's full travel
    static constexpr float ReleaseAt = 0.3f;  // the dead zone

    // A controller went away: it lets go of everything it held. `id` is the backend's
    // name for a controller, unique while it is connected; a new id joins on first use.
    void Disconnected(int id, InputState& input);
    void ButtonChanged(int id, ControllerButton button, bool down, InputState& input);
    // The left stick's horizontal position, -1 (full left) .. 1 (full right).
    void StickMoved(int id, float x, InputState& input);
    // Its vertical position, -1 (full up) .. 1 (full down).
    void StickMovedVertically(int id, float y, InputState& input);
    // Every controller lets go (the backend closes).
    void ReleaseAll(InputState& input);

private:
    struct Controller {
        int id = 0;
        bool buttons[static_cast<int>(ControllerButton::Count)] = {};
        int stick = 0;          // -1 left, 0 centred, 1 right
        int stickVertical = 0;  // -1 up, 0 centred, 1 down
    };
    Controller& Find(int id);
    void FeedKeys(InputState& input) const;

    std::vector<Controller> _controllers;
};

}  // namespace engine
