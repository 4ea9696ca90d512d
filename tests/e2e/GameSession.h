#pragma once
// The real game for end-to-end tests: the engine set up as the program sets it up, the
// build's scenes from content/, the test ad network with content/ads.json, and the player's
// settings in a temporary data folder. The game runs headless or in a real window on SDL's
// offscreen driver, always on a fixed frame time of 1/60 s, and is played through scripted
// input, as a person would play it.
//
//   GameTest fixture:
//       StartGame();                       // the loader, then the menu once the loading screen is gone
//       Click("PlayButton");
//       RunUntil([&] { return Level().Score() >= 2; }, 20);
//       RestartProgram();                  // the same data folder, a new process as far as the game knows

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/ScriptedInput.h"
#include "platform/loop/Engine.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "run/LevelManager.h"
#include "tests/support/TempFolder.h"

namespace e2e {

class GameTest : public ::testing::Test {
protected:
    static constexpr double FrameTime = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Starts the program: headless, or in an offscreen window (skipped where no OpenGL
    // context can be made). Runs until the menu is up and the loading screen has gone,
    // unless told not to wait.
    void StartGame(bool window = false, engine::Vector2Int size = {540, 960}, bool waitForMenu = true);
    // Whether the game runs (a window test that could not make a window is skipped).
    bool Running() const { return _engine != nullptr; }
    // Ends the program (the store closed) and starts it again on the same data folder.
    void RestartProgram();
    void StopGame();

    engine::Engine& GetEngine() { return *_engine; }
    engine::ScriptedInput& Script();
    engine::Vector2Int ScreenSize() const;

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until `done` holds or `seconds` of frames have run; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // Presses and releases the primary button on the centre of the active object of that
    // name, and runs the two frames of the click.
    void Click(std::string_view objectName);
    void ClickAt(engine::Vector2 screenPoint);
    void PressKey(engine::Key key);

    // The first active object of that name in the loaded scenes, else the first inactive
    // one; null if there is none.
    static engine::SceneObject* Find(std::string_view name);
    // Whether the object of that name exists and is active in its hierarchy.
    static bool Shown(std::string_view name);
    // The panel on the object of that name is up and its show animation has finished.
    static bool Settled(std::string_view name);
    // The text of the Text on the object of that name ("" when there is none).
    static std::string TextOf(std::string_view name);
    // The screen centre of an object's rectangle (a UI object).
    static engine::Vector2 CentreOf(const engine::SceneObject& object);

    static Game::LevelManager& Level();
    static std::string ActiveScene();
    // The menu is up, settled, and the loading screen is gone.
    static bool OnMenu();

    // Window runs: captures the frame that runs next and returns it.
    std::unique_ptr<engine::Texture> Capture(const std::string& name);

    const std::filesystem::path& DataFolder() const { return _data.Path(); }

private:
    void Launch();
    testing_support::TempFolder _data;
    testing_support::TempFolder _captures;
    std::unique_ptr<engine::Engine> _engine;
    bool _window = false;
    engine::Vector2Int _size{540, 960};
};

}  // namespace e2e
