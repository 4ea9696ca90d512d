// The window on a desktop: F11 switches to desktop fullscreen and back, a resized window
// keeps the UI's layout, and the size, place and fullscreen switch the player gives it
// are kept for the next start, which the command line overrides.

#include <SDL.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WindowBackend.h"
#include "platform/loop/WindowPlacement.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScene.h"

namespace {

using engine::StoredSettings;
using engine::Vector2;
using engine::Vector2Int;

class WindowPlacementTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        StoredSettings::DeleteAll();
    }
    void TearDown() override {
        _engine.reset();
        StoredSettings::DeleteAll();
    }

    // Opens a window that remembers its placement; skips the test where none can be made.
    void Open(engine::WindowBackend::Settings settings) {
        settings.rememberPlacement = true;
        std::unique_ptr<engine::WindowBackend> backend;
        try {
            backend = std::make_unique<engine::WindowBackend>(settings);
        } catch (const engine::DisplayError& error) {
            GTEST_SKIP() << "No OpenGL context can be made here: " << error.what();
        }
        _window = backend.get();
        _engine = std::make_unique<engine::Engine>(std::move(backend));
        engine::InstallUi(*_engine);
        engine::InstallRendering(*_engine);
    }
    void Open(int width = 240, int height = 320) {
        engine::WindowBackend::Settings settings;
        settings.width = width;
        settings.height = height;
        Open(settings);
    }
    void NextFrame() { _engine->RunFrame(1.0 / 60.0); }
    // The program ends: the backend stops, storing what is still waiting.
    void Close() { _engine.reset(); }
    static void PressKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
    }
    // What a window manager reports after the player has dragged the window.
    static void Moved(SDL_Window* window, int x, int y) {
        SDL_SetWindowPosition(window, x, y);
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_MOVED;
        event.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }
    static Vector2Int Desktop() {
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        return {bounds.w, bounds.h};
    }
    static SDL_Window* SdlWindow() { return SDL_GL_GetCurrentWindow(); }

    engine::WindowBackend* _window = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(WindowPlacementTest, F11SwitchesToDesktopFullscreenAndBack) {
    Open();
    NextFrame();
    PressKey(SDLK_F11);
    NextFrame();
    EXPECT_TRUE(_window->Fullscreen());
    EXPECT_EQ(Vector2Int(engine::Screen::Width(), engine::Screen::Height()), Desktop());
    EXPECT_EQ(StoredSettings::GetInt("Window.Fullscreen", -1), 1);

    PressKey(SDLK_F11);
    NextFrame();
    EXPECT_FALSE(_window->Fullscreen());
    EXPECT_EQ(Vector2Int(engine::Screen::Width(), engine::Screen::Height()), Vector2Int(240, 320));
    EXPECT_EQ(StoredSettings::GetInt("Window.Fullscreen", -1), 0);
    Close();
    // Going fullscreen and back is no resize of the window.
    EXPECT_FALSE(StoredSettings::HasKey("Window.Width"));
}

TEST_F(WindowPlacementTest, AResizedWindowKeepsTheLayoutOfTheUi) {
    Open();
    // A button in the top-right corner of the 1080 x 1920 reference screen.
    engine::SceneObject& canvas = testing_support::MakeCanvas();
    engine::SceneObject& corner = testing_support::MakeWidget("Settings", canvas, {1.0f, 1.0f}, {200, 100}, {-100, -50});
    corner.AddComponent<engine::Image>();
    corner.AddComponent<engine::Button>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&corner.GetTransform());
    ASSERT_NE(rect, nullptr);

    for (Vector2Int size : {Vector2Int(480, 640), Vector2Int(600, 400), Vector2Int(240, 320)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        SDL_SetWindowSize(SdlWindow(), size.x, size.y);
        NextFrame();
        ASSERT_EQ(Vector2Int(engine::Screen::Width(), engine::Screen::Height()), size);
        // The canvas matches the width: the button keeps its share of it, in the corner.
        float scale = static_cast<float>(size.x) / 1080.0f;
        engine::Rect world = rect->WorldRect();
        EXPECT_NEAR(world.x + world.width, static_cast<float>(size.x), 0.01f);
        EXPECT_NEAR(world.y + world.height, static_cast<float>(size.y), 0.01f);
        EXPECT_NEAR(world.width, 200.0f * scale, 0.01f);
        EXPECT_NEAR(world.height, 100.0f * scale, 0.01f);
        EXPECT_EQ(engine::EventSystem::ClickTargetAt(world.Center()), &corner) << "a click there still reaches it";
    }
}

TEST_F(WindowPlacementTest, TheSizeAndPlaceThePlayerGivesTheWindowAreKept) {
    Open();
    SDL_SetWindowSize(SdlWindow(), 300, 500);
    Moved(SdlWindow(), 40, 50);
    NextFrame();
    // Still settling (a drag sends many changes): nothing is written yet.
    EXPECT_FALSE(StoredSettings::HasKey("Window.Width"));
    Close();
    EXPECT_EQ(StoredSettings::GetInt("Window.Width"), 300);
    EXPECT_EQ(StoredSettings::GetInt("Window.Height"), 500);
    EXPECT_EQ(StoredSettings::GetInt("Window.X"), 40);
    EXPECT_EQ(StoredSettings::GetInt("Window.Y"), 50);

    engine::WindowPlacement stored = engine::WindowPlacement::Stored();
    EXPECT_EQ(stored.width, 300);
    EXPECT_EQ(stored.position, Vector2Int(40, 50));
    EXPECT_FALSE(stored.fullscreen.has_value());

    // A resize in fullscreen is the desktop's size, not the window's.
    Open(300, 500);
    _window->SetFullscreen(true);
    NextFrame();
    Close();
    EXPECT_EQ(StoredSettings::GetInt("Window.Width"), 300);
    EXPECT_EQ(StoredSettings::GetInt("Window.Fullscreen"), 1);
}

TEST_F(WindowPlacementTest, AStoredPlaceOnNoDisplayIsPassedOverAndNonsenseSizesToo) {
    engine::WindowBackend::Settings settings;
    settings.width = 200;
    settings.height = 200;
    settings.position = Vector2Int(30, 40);
    Open(settings);
    EXPECT_EQ(_window->WindowPosition(), Vector2Int(30, 40));
    Close();

    settings.position = Vector2Int(20000, 40);  // on a display that is gone
    Open(settings);
    Vector2Int desktop = Desktop();
    EXPECT_EQ(_window->WindowPosition(), Vector2Int((desktop.x - 200) / 2, (desktop.y - 200) / 2));
    Close();

    StoredSettings::SetInt("Window.Width", 20);
    StoredSettings::SetInt("Window.Height", 1000000);
    StoredSettings::SetInt("Window.X", 10);  // no Y: no place
    engine::WindowPlacement stored = engine::WindowPlacement::Stored();
    EXPECT_FALSE(stored.width.has_value());
    EXPECT_FALSE(stored.height.has_value());
    EXPECT_FALSE(stored.position.has_value());
}

// ---- The program: stored placement, and the command line over it

struct ProgramRun {
    int exitCode;
    std::string output;
    Vector2Int shot;
};

class WindowPlacementProgramTest : public testing::Test {
protected:
    // Stores settings as an earlier start of the game would have left them.
    void Store(std::initializer_list<std::pair<const char*, int>> values) {
        StoredSettings::Open(data.Path() / "data");
        for (const auto& [key, value] : values) StoredSettings::SetInt(key, value);
        StoredSettings::Close();
        StoredSettings::DeleteAll();
    }
    ProgramRun Start(const std::string& arguments) {
        auto shot = data / "shot.png";
        std::filesystem::remove(shot);
        std::string command = std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + TUBE_RUNNER_BINARY +
                              " --frames 2 --data-dir '" + (data.Path() / "data").string() + "' --screenshot '" +
                              shot.string() + "' " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        std::array<char, 512> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        int status = pipe ? pclose(pipe) : -1;
        ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, {0, 0}};
        if (std::filesystem::exists(shot)) {
            auto image = engine::Texture::FromPngFile(shot.string());
            run.shot = {image->Width(), image->Height()};
        }
        return run;
    }

    testing_support::TempFolder data;
};

TEST_F(WindowPlacementProgramTest, TheWindowOpensAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
    ProgramRun first = Start("");
    if (first.exitCode == 1 && first.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "No OpenGL context can be made here: " << first.output;
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.shot, Vector2Int(540, 960)) << "nothing stored: the default size";

    Store({{"Window.Width", 300}, {"Window.Height", 200}});
    struct Case {
        const char* arguments;
        Vector2Int size;
    };
    const Case cases[] = {
        {"", {300, 200}},
        {"--width 200 --height 320", {200, 320}},
        {"--width 250", {250, 960}},  // an explicit size is the whole size: the default height
        {"--fullscreen", {1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = Start(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.shot, c.size);
    }

    Store({{"Window.Fullscreen", 1}});
    EXPECT_EQ(Start("").shot, Vector2Int(1024, 768));
    EXPECT_EQ(Start("--windowed").shot, Vector2Int(300, 200));
    // Options given for one start are not stored as the player's choice.
    StoredSettings::Open(data.Path() / "data");
    EXPECT_EQ(StoredSettings::GetInt("Window.Width"), 300);
    EXPECT_EQ(StoredSettings::GetInt("Window.Fullscreen"), 1);
    StoredSettings::Close();
    StoredSettings::DeleteAll();
}

}  // namespace
