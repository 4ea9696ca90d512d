// What the browser page can ask the running game (app/web/index.html wraps these as
// window.tubeRunner.game() and window.tubeRunner.inspect(name)): the page learns from them
// when the menu is first up and whether a run is live (the screen is kept on for one), and
// its tests find the buttons to tap and read what the game shows. They only read;
// everything the tests do to the game goes through its input. The one the page tells
// the game through is what only the page knows: the screen's unsafe edges.
//
// Each question returns JSON text that stays valid until the next call of the same hook.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "base/LoadingPanel.h"
#include "economy/ResourceManager.h"
#include "platform/render/SafeArea.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/Player.h"
#include "ui/MenuPanel.h"
#include "ui/SharedUIManager.h"

namespace {

// The menu is up: the main scene's menu panel is shown and not on its way out. `settled`
// also asks that the loading screen has gone.
bool MenuUp(bool settled) {
    if (!Game::LevelManager::Instance()) return false;
    engine::SceneObject* menu = app::FindByName("Menu");
    auto* panel = menu ? menu->GetComponent<Game::MenuPanel>() : nullptr;
    if (!panel || !panel->Showing() || panel->CurrentShowState() == ShowState::HideAnimation) return false;
    if (!settled) return true;
    LoadingPanel* loading = SharedUIManager::LoadingPanel();
    return !(loading && loading->Showing());
}

const char* RunStateName(Game::LevelManager::State state) {
    switch (state) {
        case Game::LevelManager::State::Playing: return "playing";
        case Game::LevelManager::State::GameOver: return "gameOver";
        case Game::LevelManager::State::None: break;
    }
    return "none";
}

const char* Keep(std::string& slot, const nlohmann::json& value) {
    slot = value.dump();
    return slot.c_str();
}

}  // namespace

extern "C" {

// {"scene", "menuShown", "menuReady", "screen": [w, h], "safeArea": {x, y, width, height} (in
// screen pixels from the bottom-left corner: the screen less its unsafe edges), "unscaledTime" (seconds of the game's
// clock without its time scale), "frames", "frameTime" (the last frame's, unscaled), "coins",
// "bestScore", and while there
// is a run controller "run": {"state", "paused", "score", "lives", "ballAngle" (degrees about
// the tube's axis)}}.
EMSCRIPTEN_KEEPALIVE const char* tube_runner_game() {
    static std::string text;
    nlohmann::json state;
    state["scene"] = engine::Scenes::Active().Name();
    state["menuShown"] = MenuUp(false);
    state["menuReady"] = MenuUp(true);
    state["screen"] = {engine::Screen::Width(), engine::Screen::Height()};
    const engine::Rect safe = engine::SafeArea::Area();
    state["safeArea"] = {{"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}};
    state["unscaledTime"] = engine::Time::UnscaledNow();
    state["frames"] = engine::Time::FrameCount();
    state["frameTime"] = engine::Time::UnscaledDeltaTime();
    if (auto* coins = ResourceManager::CoinsValue()) state["coins"] = coins->Get();
    state["bestScore"] = MyGame::GameManager::BEST_SCORE();
    if (Game::LevelManager* level = Game::LevelManager::Instance()) {
        nlohmann::json run;
        run["state"] = RunStateName(level->CurrentState());
        run["paused"] = engine::Time::TimeScale() == 0.0f;
        run["score"] = level->Score();
        if (Game::Player* player = level->Player()) {
            engine::Vector3 position = player->GetTransform().Position();
            run["lives"] = player->Lives;
            run["ballAngle"] = std::atan2(position.y, position.x) * 180.0 / 3.14159265358979323846;
        }
        state["run"] = run;
    }
    return Keep(text, state);
}

// The object of that name: {"shown", "text" (of its Text, if it has one), "rect": {x, y,
// width, height} in screen pixels from the bottom-left corner (UI objects)}, or null.
EMSCRIPTEN_KEEPALIVE const char* tube_runner_inspect(const char* name) {
    static std::string text;
    engine::SceneObject* object = app::FindByName(name);
    if (!object) return Keep(text, nullptr);
    nlohmann::json found;
    found["shown"] = object->ActiveInHierarchy();
    if (auto* label = object->GetComponent<engine::Text>()) found["text"] = label->GetText();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&object->GetTransform())) {
        engine::Rect bounds = rect->WorldRect();
        found["rect"] = {{"x", bounds.x}, {"y", bounds.y}, {"width", bounds.width}, {"height", bounds.height}};
    }
    return Keep(text, found);
}

// 1 while a run is being played: not paused (the pause button stops the game's time), not
// over.
EMSCRIPTEN_KEEPALIVE int tube_runner_run_live() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    return level && level->CurrentState() == Game::LevelManager::State::Playing && engine::Time::TimeScale() > 0.0f ? 1 : 0;
}

// The unsafe edges of the screen the page reads (env(safe-area-inset-*): a notch, rounded
// corners, a home bar) where they cover the canvas, in CSS pixels of a canvas of
// `width` x `height` CSS pixels; the UI keeps its controls out of them. The page calls
// it at the start and after every resize and turn of the phone.
EMSCRIPTEN_KEEPALIVE void tube_runner_set_safe_area(double top, double right, double bottom, double left, double width,
                                                    double height) {
    engine::SafeArea::SetPlatformInsets(
        {static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom), static_cast<float>(left)},
        engine::Vector2(static_cast<float>(width), static_cast<float>(height)));
}

}  // extern "C"
