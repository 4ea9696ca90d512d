/*
 * Merges the state of the connected controllers into one set of key states. Each event updates one
 * controller's record, then FeedKeys works out the keys again from the whole list and passes them
 * to the InputState. A key therefore stays down when one controller lets go while another still
 * holds it. Sending unchanged keys again costs nothing, since KeyChanged marks an edge only when a
 * key's combined state changes.
 */
#include "platform/input/ControllerKeys.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace engine {

// The reference points into the vector, so it holds only until the next insertion or removal.
ControllerKeys::Controller& ControllerKeys::Find(int id) {
    auto found = std::find_if(_controllers.begin(), _controllers.end(), [id](const Controller& c) { return c.id == id; });
    if (found != _controllers.end()) return *found;
    _controllers.push_back(Controller{id});
    return _controllers.back();
}

// The record has to go before the keys are fed, or its buttons would still count. An unknown id
// removes nothing.
void ControllerKeys::Disconnected(int id, InputState& input) {
    std::erase_if(_controllers, [id](const Controller& c) { return c.id == id; });
    FeedKeys(input);
}

void ControllerKeys::ButtonChanged(int id, ControllerButton button, bool down, InputState& input) {
    // Count is the size of the buttons array, so using it as an index would write past the end.
    if (button == ControllerButton::Count) return;
    Find(id).buttons[static_cast<int>(button)] = down;
    FeedKeys(input);
}

namespace {
// The stick's side along one axis, with the dead zone's hysteresis.
int SideOf(float position, int was) {
    float travel = std::abs(position);
    if (travel > ControllerKeys::EngageAt) return position < 0.0f ? -1 : 1;
    if (travel < ControllerKeys::ReleaseAt) return 0;
    // Between the thresholds the earlier side stands: moving out from centre to 0.35 still gives
    // 0, while falling back from 0.5 to 0.35 keeps 1.
    return was;
}
}  // namespace

void ControllerKeys::StickMoved(int id, float x, InputState& input) {
    Controller& controller = Find(id);
    controller.stick = SideOf(x, controller.stick);
    FeedKeys(input);
}

void ControllerKeys::StickMovedVertically(int id, float y, InputState& input) {
    Controller& controller = Find(id);
    controller.stickVertical = SideOf(y, controller.stickVertical);
    FeedKeys(input);
}

void ControllerKeys::ReleaseAll(InputState& input) {
    _controllers.clear();
    FeedKeys(input);
}

// Sets every key that controllers can press from all of them together; the input state
// turns what changed into key edges.
void ControllerKeys::FeedKeys(InputState& input) const {
    bool left = false, right = false, up = false, down = false, enter = false, escape = false, pause = false;
    for (const Controller& c : _controllers) {
        auto held = [&c](ControllerButton button) { return c.buttons[static_cast<int>(button)]; };
        left = left || c.stick < 0 || held(ControllerButton::LeftShoulder) || held(ControllerButton::DpadLeft);
        right = right || c.stick > 0 || held(ControllerButton::RightShoulder) || held(ControllerButton::DpadRight);
        up = up || c.stickVertical < 0 || held(ControllerButton::DpadUp);
        down = down || c.stickVertical > 0 || held(ControllerButton::DpadDown);
        enter = enter || held(ControllerButton::A);
        escape = escape || held(ControllerButton::B);
        pause = pause || held(ControllerButton::Start);
    }
    // A false clears only the controllers' hold, so a key that the keyboard also holds stays down.
    input.KeyChanged(Key::Left, left, KeySource::Controller);
    input.KeyChanged(Key::Right, right, KeySource::Controller);
    input.KeyChanged(Key::Up, up, KeySource::Controller);
    input.KeyChanged(Key::Down, down, KeySource::Controller);
    input.KeyChanged(Key::Enter, enter, KeySource::Controller);
    input.KeyChanged(Key::Escape, escape, KeySource::Controller);
    input.KeyChanged(Key::Pause, pause, KeySource::Controller);
}

}  // namespace engine
