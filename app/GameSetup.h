#pragma once
// The game as the program sets it up, shared with the end-to-end tests so that they run
// exactly what players run: the engine's modules, the test ad network with the content
// folder's settings, and the build's scenes.

#include <optional>
#include <string>
#include <string_view>

#include "platform/loop/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiModule.h"

namespace app {

struct GameModules {
    engine::UiModule& ui;
    engine::RenderModule& rendering;
};

// Installs UI, rendering, the remote configuration, physics, audio (silent: no device)
// and the test ad network with content/ads.json (a ContentError when that file is bad).
GameModules InstallGameModules(engine::Engine& engine, bool silent);

// What is wrong with starting in `scene` (a scene of the content folder's build list), for
// the user, or nothing; an empty name is the first scene.
std::optional<std::string> CheckStartScene(const std::string& scene);

// Reads the content folder's build list and loads its first scene now. With `startScene`
// (a scene of the build other than the first) the loader opens that one instead of
// "Main". Returns what is wrong with `startScene`, for the user, or nothing.
std::optional<std::string> LoadFirstScene(const std::string& startScene = "");

// The first active object of that name in the loaded scenes (and the persistent one),
// else the first inactive one: what the browser page's hooks and the end-to-end tests
// look for, panels that are hidden included.
engine::SceneObject* FindByName(std::string_view name);

}  // namespace app
