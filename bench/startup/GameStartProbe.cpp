// The game's start as the program makes it (app/main.cpp: the content and data folders,
// the backend, the game's modules, the first scene), run frame by frame until the menu
// can take a click, then ended as the program ends. It reports the moments of
// StartMarks.h:
//
//   main          the program's own code begins (after the dynamic linking)
//   first-frame   the first frame has been drawn, swapped and finished by the GPU
//   interactive   the end of the first frame after which a click on the menu's play
//                 button reaches it (the loading screen has gone)
//   exit          the program begins to end; the benchmark times the rest to the exit
//
// Usage: game-start-probe window|headless DATA_FOLDER

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "bench/startup/StartMarks.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int MaxFrames = 3000;

std::unique_ptr<engine::Backend> MakeBackend(bool headless) {
    if (headless) return std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{});
    engine::WindowBackend::Settings settings;
    settings.rememberPlacement = true;
    return std::make_unique<engine::WindowBackend>(settings);
}

// Whether a click at the centre of the menu's play button would reach it now.
bool MenuTakesClicks() {
    engine::SceneObject* play = engine::SceneObject::Find("PlayButton");
    auto* rect = play ? dynamic_cast<engine::RectTransform*>(&play->GetTransform()) : nullptr;
    if (!rect) return false;
    auto corners = rect->WorldCorners();
    engine::Vector2 centre = (engine::Vector2(corners[0]) + engine::Vector2(corners[2])) * 0.5f;
    return engine::EventSystem::ClickTargetAt(centre) == play;
}

}  // namespace

int main(int argc, char** argv) {
    startup::Mark("main");
    if (argc != 3) {
        std::fprintf(stderr, "usage: game-start-probe window|headless DATA_FOLDER\n");
        return 2;
    }
    const bool headless = std::string(argv[1]) == "headless";
    engine::Resources::SetContentFolder(TUBE_RUNNER_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TUBE_RUNNER_CONTENT_DIR)));
    engine::Application::SetPersistentDataPath(argv[2]);
    engine::StoredSettings::Open(argv[2]);
    engine::FontAtlas::Prepare();

    int exitCode = 0;
    {
        auto engine = std::make_unique<engine::Engine>(MakeBackend(headless));
        app::GameModules modules = app::InstallGameModules(*engine, headless);
        if (!headless) modules.ui.SetImGuiOverlay(true);
        app::LoadFirstScene();
        int frame = 0;
        for (; frame < MaxFrames; ++frame) {
            engine->RunFrame();
            if (frame == 0) {
                modules.rendering.WaitForGpu();
                startup::Mark("first-frame");
            }
            if (MenuTakesClicks()) break;
        }
        if (frame < MaxFrames) startup::Mark("interactive");
        else exitCode = 1;
        std::printf("frames %d\n", frame + 1);
        startup::Mark("exit");
    }
    engine::StoredSettings::Close();
    return exitCode;
}
