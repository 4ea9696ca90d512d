// Game controllers reach the game as the keys it already reads: the stick and shoulders
// steer as the arrow keys do, A submits, B goes back, Start pauses; a key stays held while
// any source (the keyboard, any controller) holds it.

#include <gtest/gtest.h>

#include "platform/input/ControllerKeys.h"
#include "platform/input/Input.h"

namespace {

using engine::ControllerButton;
using engine::ControllerKeys;
using engine::Input;
using engine::InputState;
using engine::Key;
using engine::KeySource;

class ControllerKeysTest : public testing::Test {
protected:
    void SetUp() override { input().Clear(); }
    void TearDown() override { input().Clear(); }
    static InputState& input() { return InputState::Current(); }
    static void NextFrame() { input().BeginFrame(); }

    ControllerKeys keys;
};

TEST_F(ControllerKeysTest, EachButtonPressesItsKeyForAsLongAsItIsHeld) {
    struct Case {
        ControllerButton button;
        Key key;
    };
    const Case cases[] = {
        {ControllerButton::A, Key::Enter},          {ControllerButton::B, Key::Escape},
        {ControllerButton::Start, Key::Pause},      {ControllerButton::LeftShoulder, Key::Left},
        {ControllerButton::RightShoulder, Key::Right}, {ControllerButton::DpadLeft, Key::Left},
        {ControllerButton::DpadRight, Key::Right},  {ControllerButton::DpadUp, Key::Up},
        {ControllerButton::DpadDown, Key::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        input().Clear();
        keys.ButtonChanged(1, c.button, true, input());
        EXPECT_TRUE(Input::KeyDown(c.key));
        NextFrame();
        EXPECT_FALSE(Input::KeyDown(c.key));
        EXPECT_TRUE(Input::KeyHeld(c.key));
        keys.ButtonChanged(1, c.button, false, input());
        EXPECT_TRUE(Input::KeyUp(c.key));
        EXPECT_FALSE(Input::KeyHeld(c.key));
    }
}

TEST_F(ControllerKeysTest, TheStickSteersOnlyOutsideItsDeadZoneAndDoesNotFlickerAtItsEdge) {
    struct Step {
        float x;
        bool left, right;
    };
    const Step steps[] = {
        {0.2f, false, false},   // inside the dead zone
        {0.35f, false, false},  // between the dead zone and the engage point: still centred
        {0.5f, false, true},    // pushed: Right held, at the arrow key's full rate
        {0.35f, false, true},   // eased back, but not into the dead zone: still steering
        {0.25f, false, false},  // back in the dead zone
        {-1.0f, true, false},   // full left
        {0.9f, false, true},    // straight across
        {0.0f, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        keys.StickMoved(7, step.x, input());
        EXPECT_EQ(Input::KeyHeld(Key::Left), step.left);
        EXPECT_EQ(Input::KeyHeld(Key::Right), step.right);
    }
    // Up and down (which move the focus between buttons) follow the same dead zone, and
    // leave the steering alone.
    keys.StickMoved(7, 0.0f, input());
    keys.StickMovedVertically(7, -0.35f, input());
    EXPECT_FALSE(Input::KeyHeld(Key::Up));
    keys.StickMovedVertically(7, -0.6f, input());
    EXPECT_TRUE(Input::KeyHeld(Key::Up));
    EXPECT_FALSE(Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::Right));
    keys.StickMovedVertically(7, 0.8f, input());
    EXPECT_TRUE(Input::KeyHeld(Key::Down));
    EXPECT_FALSE(Input::KeyHeld(Key::Up));
    keys.StickMovedVertically(7, 0.1f, input());
    EXPECT_FALSE(Input::KeyHeld(Key::Down));
}

TEST_F(ControllerKeysTest, AKeyIsHeldWhileAnySourceHoldsIt) {
    // The keyboard and a controller both hold Left: letting go of one keeps it held.
    input().KeyChanged(Key::Left, true);
    keys.StickMoved(1, -0.8f, input());
    NextFrame();
    keys.StickMoved(1, 0.0f, input());
    EXPECT_TRUE(Input::KeyHeld(Key::Left));
    EXPECT_FALSE(Input::KeyUp(Key::Left));
    input().KeyChanged(Key::Left, false);
    EXPECT_TRUE(Input::KeyUp(Key::Left));

    // Two controllers: the key goes down with the first press and up with the last release.
    NextFrame();
    keys.ButtonChanged(1, ControllerButton::A, true, input());
    keys.ButtonChanged(2, ControllerButton::A, true, input());
    NextFrame();
    keys.ButtonChanged(1, ControllerButton::A, false, input());
    EXPECT_TRUE(Input::KeyHeld(Key::Enter));
    keys.ButtonChanged(2, ControllerButton::A, false, input());
    EXPECT_FALSE(Input::KeyHeld(Key::Enter));
    EXPECT_TRUE(Input::KeyUp(Key::Enter));

    // A press of the same key by one source twice is still one press.
    NextFrame();
    input().KeyChanged(Key::Escape, true, KeySource::Keyboard);
    input().KeyChanged(Key::Escape, true, KeySource::Keyboard);
    input().KeyChanged(Key::Escape, false, KeySource::Keyboard);
    EXPECT_FALSE(Input::KeyHeld(Key::Escape));
}

TEST_F(ControllerKeysTest, AControllerThatGoesLetsGoOfWhatItHeld) {
    keys.StickMoved(3, 1.0f, input());
    keys.ButtonChanged(3, ControllerButton::Start, true, input());
    keys.ButtonChanged(4, ControllerButton::RightShoulder, true, input());
    NextFrame();
    keys.Disconnected(3, input());
    EXPECT_TRUE(Input::KeyHeld(Key::Right)) << "the other controller still holds it";
    EXPECT_TRUE(Input::KeyUp(Key::Pause));
    keys.ReleaseAll(input());
    EXPECT_FALSE(Input::KeyHeld(Key::Right));
}

}  // namespace
