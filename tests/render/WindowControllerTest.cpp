// A game controller on the window backend, through SDL's game-controller API: picked up
// when plugged in (or already there at start), turned into the keys the game reads, let
// go of when pulled out. SDL's virtual joystick stands in for the hardware.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/input/Input.h"
#include "platform/loop/WindowBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/render/GpuFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Input;
using engine::Key;

class WindowControllerTest : public testing_support::GpuTest {
protected:
    void SetUp() override {
        // The offscreen window never has the focus, without which SDL holds controller
        // input back.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        GpuTest::SetUp();
    }
    void TearDown() override {
        if (_device >= 0) SDL_JoystickDetachVirtual(_device);
        GpuTest::TearDown();
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }

    engine::WindowBackend& Window() { return dynamic_cast<engine::WindowBackend&>(GetEngine().GetBackend()); }

    // Plugs in a virtual pad with every button and axis a game controller has.
    void PlugIn() {
        _device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(_device, 0) << SDL_GetError();
        _joystick = SDL_JoystickOpen(_device);  // the handle the test drives it through
        ASSERT_NE(_joystick, nullptr) << SDL_GetError();
    }
    void PullOut() {
        SDL_JoystickClose(_joystick);
        SDL_JoystickDetachVirtual(_device);
        _device = -1;
    }
    void Press(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0); }
    void Stick(Sint16 x) { SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTX, x); }

    // Runs frames until `done` holds (at most a few: SDL delivers within a frame or two).
    bool FramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5; ++frame) {
            GetEngine().RunFrame(1.0 / 60.0);
            if (done()) return true;
        }
        return false;
    }

    int _device = -1;
    SDL_Joystick* _joystick = nullptr;
};

TEST_F(WindowControllerTest, APadPluggedInWhileTheGameRunsPlaysAsKeys) {
    EXPECT_EQ(Window().ControllerCount(), 0);
    PlugIn();
    ASSERT_TRUE(FramesUntil([&] { return Window().ControllerCount() == 1; }));

    struct Case {
        const char* name;
        std::function<void(bool)> act;  // true: press or push, false: let go
        Key key;
    };
    const Case cases[] = {
        {"stick left", [&](bool on) { Stick(on ? -32768 : 0); }, Key::Left},
        {"stick right", [&](bool on) { Stick(on ? 26000 : 0); }, Key::Right},
        {"left shoulder", [&](bool on) { Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, on); }, Key::Left},
        {"right shoulder", [&](bool on) { Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, on); }, Key::Right},
        {"A submits", [&](bool on) { Press(SDL_CONTROLLER_BUTTON_A, on); }, Key::Enter},
        {"B goes back", [&](bool on) { Press(SDL_CONTROLLER_BUTTON_B, on); }, Key::Escape},
        {"Start pauses", [&](bool on) { Press(SDL_CONTROLLER_BUTTON_START, on); }, Key::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(true);
        EXPECT_TRUE(FramesUntil([&] { return Input::KeyHeld(c.key); }));
        c.act(false);
        EXPECT_TRUE(FramesUntil([&] { return !Input::KeyHeld(c.key); }));
    }

    // A stick barely off centre does not steer.
    Stick(6000);
    FramesUntil([] { return false; });
    EXPECT_FALSE(Input::KeyHeld(Key::Right));

    // Pulled out while steering: the key is let go, and the pad is closed.
    Stick(-32768);
    ASSERT_TRUE(FramesUntil([] { return Input::KeyHeld(Key::Left); }));
    PullOut();
    EXPECT_TRUE(FramesUntil([&] { return Window().ControllerCount() == 0 && !Input::KeyHeld(Key::Left); }));
}

TEST_F(WindowControllerTest, TheAButtonPressesTheDefaultButtonOnScreen) {
    engine::SceneObject& canvas = testing_support::MakeCanvas();
    engine::SceneObject& play = testing_support::MakeWidget("Play", canvas, {0.5f, 0.5f}, {400, 200});
    play.AddComponent<engine::Image>();
    auto& button = play.AddComponent<engine::Button>();
    button.SetDefault(true);
    int clicks = 0;
    auto subscription = button.Clicked().Subscribe([&] { ++clicks; });

    PlugIn();
    ASSERT_TRUE(FramesUntil([&] { return Window().ControllerCount() == 1; }));
    Press(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_TRUE(FramesUntil([] { return Input::KeyHeld(Key::Enter); }));
    Press(SDL_CONTROLLER_BUTTON_A, false);
    FramesUntil([] { return !Input::KeyHeld(Key::Enter); });
    EXPECT_EQ(clicks, 1);
}

// A pad that is there before the window opens is opened once its first frame is shown.
TEST(WindowControllerAtStartTest, APadAlreadyPluggedInIsOpenedAtStart) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    {
        engine::WindowBackend::Settings settings;
        settings.width = 120;
        settings.height = 160;
        try {
            engine::WindowBackend window(settings);
            window.Present();
            EXPECT_EQ(window.ControllerCount(), 1);
        } catch (const engine::DisplayError& error) {
            SDL_JoystickDetachVirtual(device);
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            GTEST_SKIP() << "No OpenGL context can be made here: " << error.what();
        }
    }
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
