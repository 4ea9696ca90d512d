// The window backend turns SDL's events into the engine's input, once, with y up.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "tests/render/GpuFixture.h"

namespace {

using engine::Input;
using engine::Vector2;

// Feeds hand-made SDL events into the queue, runs a frame so that the engine takes them in, and
// checks what Input and the engine report. The builders fill in the fields these tests need and
// leave the rest zero. Events pushed before one NextFrame arrive together, so changes that must be
// seen apart need a frame between them. Momentary states such as a press or a touch's phase are
// read right after the frame that brought them.
class WindowInputTest : public testing_support::GpuTest {
protected:
    // SDL copies the event into its queue, so a by-value parameter is enough. A result of 1 means
    // queued; 0 would mean that a filter dropped it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the position goes into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    // x and y are fractions of the window from 0 to 1, with y counted downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        return event;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }
    void NextFrame() { GetEngine().RunFrame(1.0 / 60.0); }
};

TEST_F(WindowInputTest, MousePositionsCountFromTheBottomLeftAndTouchMadeMiceAreDropped) {
    Push(Mouse(SDL_MOUSEMOTION, 10, 20));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 0));
    NextFrame();
    // The press carries its own position, which replaces the 10, 20 of the motion before it: row 0
    // becomes 319 in a window 320 high.
    EXPECT_EQ(Input::MousePosition(), Vector2(30, Height - 1));  // SDL's top row is our highest
    EXPECT_TRUE(Input::MouseButtonDown(0));

    // What SDL makes up from a touch does not press or move the mouse again.
    Push(Mouse(SDL_MOUSEBUTTONUP, 30, 0));
    Push(Mouse(SDL_MOUSEMOTION, 100, 100, SDL_TOUCH_MOUSEID));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
    NextFrame();
    EXPECT_EQ(Input::MousePosition(), Vector2(30, Height - 1));
    EXPECT_TRUE(Input::MouseButtonUp(0));
    EXPECT_FALSE(Input::MouseButton(0));
}

TEST_F(WindowInputTest, TouchesBecomePixelsWithSmallFingerIds) {
    Push(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
    NextFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.25 of 240 is 60 across, and 0.25 down from the top leaves 0.75 of 320, which is 240. The
    // other finger, at 1.0, comes out at 0.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 240));
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(120, 0));
    EXPECT_TRUE(Input::TouchSupported());

    Push(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERUP, 42, 0.5f, 1.0f));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(60, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Ended);
    // A finger that goes down later takes the freed id.
    Push(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    NextFrame();
    // Finger 9001 is still down and keeps 0, so 1 is the smallest id free.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(WindowInputTest, KeysFocusAndClosingReachTheEngine) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_c));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    // The back key and the keypad's Enter have no engine key of their own here: they arrive as
    // Escape and Enter.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_PAUSE));
    NextFrame();
    EXPECT_TRUE(Input::KeyDown(engine::Key::C));
    EXPECT_TRUE(Input::KeyHeld(engine::Key::Left));
    EXPECT_TRUE(Input::KeyDown(engine::Key::Escape));
    EXPECT_TRUE(Input::KeyDown(engine::Key::Enter));
    EXPECT_TRUE(Input::KeyDown(engine::Key::Pause));
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    NextFrame();
    EXPECT_TRUE(GetEngine().Paused());
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    NextFrame();
    EXPECT_FALSE(GetEngine().Paused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Closing raises a flag and RunFrame still returns, so the test can read it.
    NextFrame();
    EXPECT_TRUE(GetEngine().QuitRequested());
}

}  // namespace
