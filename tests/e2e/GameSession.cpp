/*
 * Runs the whole game inside the test process and moves it on one fixed frame at a time. Launch
 * opens the settings store, builds a headless or window backend and hands it to a new engine,
 * which loads the first scene. Input is put on that backend's script and takes effect as Step runs
 * frames, while the lookups read the scene without advancing it. The store, the random seed and
 * the content folder are reached through static calls, so SetUp and StopGame bring them to a known
 * state around each test.
 */
#include "tests/e2e/GameSession.h"

#include <cstdlib>

#include "app/GameSetup.h"
#include "base/LoadingPanel.h"
#include "base/ShowHidable.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GameLoader.h"
#include "ui/MenuPanel.h"
#include "ui/SharedUIManager.h"

namespace e2e {

void GameTest::SetUp() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::ClearRecords();
    // Seeded again for each test, so the random sequence does not depend on which tests ran
    // before.
    engine::Random::Seed(20261224);
    engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TEST_CONTENT_DIR)));
    engine::Application::SetPersistentDataPath(_data.Path());
}

void GameTest::TearDown() {
    StopGame();
    // The scene to open is set statically and outlives the engine; a test that chose another would
    // otherwise pass it on to the next.
    GameLoader::SetSceneToOpen("Main");
}

void GameTest::StartGame(bool window, engine::Vector2Int size, bool waitForMenu) {
    _window = window;
    _size = size;
    Launch();
    if (!_engine || !waitForMenu) return;
    ASSERT_TRUE(RunUntil(OnMenu, 10.0)) << "the menu never came up";
}

void GameTest::Launch() {
    engine::StoredSettings::Close();
    engine::StoredSettings::Open(_data.Path());
    std::unique_ptr<engine::Backend> backend;
    if (_window) {
        // SDL reads the driver names when it initialises, so both must be set before the backend
        // is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            engine::WindowBackend::Settings settings;
            settings.width = _size.x;
            settings.height = _size.y;
            settings.fixedFrameTime = FrameTime;
            backend = std::make_unique<engine::WindowBackend>(settings);
        } catch (const engine::DisplayError& error) {
            // The skip returns from Launch alone and leaves _engine null, which is why StartGame
            // checks it before running frames.
            GTEST_SKIP() << "No OpenGL context can be made here: " << error.what();
        }
    } else {
        engine::HeadlessBackend::Settings settings;
        settings.frameTime = FrameTime;
        settings.screenSize = _size;
        backend = std::make_unique<engine::HeadlessBackend>(settings);
    }
    _engine = std::make_unique<engine::Engine>(std::move(backend));
    app::InstallGameModules(*_engine, !_window);
    ASSERT_FALSE(app::LoadFirstScene().has_value());
}

void GameTest::StopGame() {
    // The engine goes first, so the store is still open while the scenes are torn down. TearDown
    // calls this again after a test that stopped its own game.
    _engine.reset();
    engine::StoredSettings::Close();
}

void GameTest::RestartProgram() {
    StopGame();
    Launch();
    ASSERT_TRUE(RunUntil(OnMenu, 10.0)) << "the menu never came up after the restart";
}

engine::ScriptedInput& GameTest::Script() {
    engine::Backend& backend = _engine->GetBackend();
    // The pointer cast gives null for another backend, so the headless one is tried next; that
    // reference cast throws if it fits neither.
    if (auto* window = dynamic_cast<engine::WindowBackend*>(&backend)) return window->Script();
    return dynamic_cast<engine::HeadlessBackend&>(backend).Script();
}

engine::Vector2Int GameTest::ScreenSize() const { return _engine->GetBackend().ScreenSize(); }

void GameTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame(FrameTime);
}

// The half rounds to the nearest frame: 1.5 s gives 90.5, cut to 90, even if the division lands
// just under 90.
void GameTest::StepSeconds(double seconds) { Step(static_cast<int>(seconds / FrameTime + 0.5)); }

bool GameTest::RunUntil(const std::function<bool()>& done, double seconds) {
    // The limit counts game time, not wall time: 10 s is about 600 frames. Checking before each
    // step means a condition that already holds costs no frame.
    for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) {
        if (done()) return true;
        Step();
    }
    // Looks once more, since the last step may have met the condition.
    return done();
}

void GameTest::Click(std::string_view objectName) {
    ASSERT_TRUE(Shown(objectName)) << objectName << " is not on screen";
    Script().ClickOn(objectName);
    Step(2);
}

void GameTest::ClickAt(engine::Vector2 screenPoint) {
    Script().Click(screenPoint);
    Step(2);
}

void GameTest::PressKey(engine::Key key) {
    Script().KeyPress(key);
    Step(2);
}

engine::SceneObject* GameTest::Find(std::string_view name) { return app::FindByName(name); }

bool GameTest::Shown(std::string_view name) {
    engine::SceneObject* object = Find(name);
    return object && object->ActiveInHierarchy();
}

bool GameTest::Settled(std::string_view name) {
    engine::SceneObject* object = Find(name);
    auto* panel = object ? object->GetComponent<ShowHidable>() : nullptr;
    return panel && panel->Showing() && panel->CurrentShowState() == ShowState::Show;
}

std::string GameTest::TextOf(std::string_view name) {
    engine::SceneObject* object = Find(name);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

engine::Vector2 GameTest::CentreOf(const engine::SceneObject& object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    // Without a rectangle this is the world position's x and y, not projected through a camera.
    if (!rect) return engine::Vector2(object.GetTransform().Position());
    auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    return (engine::Vector2(corners[0]) + engine::Vector2(corners[2])) * 0.5f;
}

Game::LevelManager& GameTest::Level() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    // Throws because gtest's ASSERT macros only work in functions that return void.
    if (!level) throw std::runtime_error("no run controller in the scene");
    return *level;
}

std::string GameTest::ActiveScene() { return engine::Scenes::Active().Name(); }

bool GameTest::OnMenu() {
    if (ActiveScene() != "Main" || !Game::LevelManager::Instance()) return false;
    LoadingPanel* loading = SharedUIManager::LoadingPanel();
    if (loading && loading->Showing()) return false;
    engine::SceneObject* menu = Find("Menu");
    auto* panel = menu ? menu->GetComponent<Game::MenuPanel>() : nullptr;
    // Looser than Settled: a menu still playing its show animation counts, one that is hiding does
    // not.
    return panel && panel->Showing() && panel->CurrentShowState() != ShowState::HideAnimation;
}

std::unique_ptr<engine::Texture> GameTest::Capture(const std::string& name) {
    auto file = (_captures / (name + ".png")).string();
    engine::ScreenCapture::CaptureScreenshot(file);
    // The screenshot is only requested above; this frame writes the file that is copied and read
    // below.
    Step();
    if (const char* keep = std::getenv("TUBE_RUNNER_CAPTURE_DIR")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return engine::Texture::FromPngFile(file);
}

}  // namespace e2e
