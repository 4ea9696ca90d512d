// The game's start as the program makes it (app/main.cpp: the content and data folders,
// the backend, the game's modules, the first scene), run frame by frame until the menu
// can take a click, then ended as the program ends. It reports the moments of
// StartMarks.h:
//
//   main          the program's own code begins (after the dynamic linking)
//   first-frame   the first frame has been drawn, swapped and finished by the GPU
//   interactive   the end of the first frame after which the menu takes a click (the
//                 menu shown and settled, a click on its play button reaching it through
//                 the fading loading screen: as the bot waits for it)
//   exit          the program begins to end as it does (app/main.cpp: the game ended, the
//                 store closed, the process ended); the benchmark times the rest
//
// Usage: game-start-probe window|headless DATA_FOLDER [menu|run SECONDS]
//
// With "menu SECONDS" the menu then stays up, idle, that long at the real frame rate; with
// "run SECONDS" the bot presses play and plays that long. Either reports the processor
// time those frames took (idle-cpu, all threads: the software renderer's too) and their
// span (idle-wall), in nanoseconds, and the ending is timed after them: where players end
// the game.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "bench/startup/StartMarks.h"
#include "bot/AutoPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Heap.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/FontAtlas.h"

namespace {

constexpr int MaxFrames = 3000;

std::unique_ptr<engine::Backend> MakeBackend(bool headless) {
    if (headless) return std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{});
    engine::WindowBackend::Settings settings;
    settings.rememberPlacement = true;
    return std::make_unique<engine::WindowBackend>(settings);
}

}  // namespace

int main(int argc, char** argv) {
    startup::Mark("main");
    engine::Heap::KeepSteady();  // as the game's start sets it
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: game-start-probe window|headless DATA_FOLDER [menu|run SECONDS]\n");
        return 2;
    }
    const bool headless = std::string(argv[1]) == "headless";
    const std::string after = argc == 5 ? argv[3] : "";
    const double seconds = argc == 5 ? std::atof(argv[4]) : 0.0;
    engine::Resources::SetContentFolder(TUBE_RUNNER_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TUBE_RUNNER_CONTENT_DIR)));
    engine::Application::SetPersistentDataPath(argv[2]);
    engine::StoredSettings::Open(argv[2]);
    engine::FontAtlas::Prepare();

    int exitCode = 0;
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
        if (Bot::AutoPlayer::MenuTakesClicks()) break;
    }
    if (frame < MaxFrames) startup::Mark("interactive");
    else exitCode = 1;
    std::printf("frames %d\n", frame + 1);
    if (exitCode == 0 && seconds > 0.0) {
        if (after == "run") {
            auto& holder = engine::SceneObject::Create("Autoplay");
            engine::Scenes::KeepAcrossScenes(holder);
            Bot::AutoPlayer& bot = holder.AddComponent<Bot::AutoPlayer>();
            engine::Backend& backend = engine->GetBackend();
            if (auto* window = dynamic_cast<engine::WindowBackend*>(&backend)) bot.UseInput(&window->Script());
            else bot.UseInput(&dynamic_cast<engine::HeadlessBackend&>(backend).Script());
        }
        const long long cpuStart = startup::ProcessorNanoseconds(), wallStart = startup::MonotonicNanoseconds();
        while (startup::MonotonicNanoseconds() - wallStart < static_cast<long long>(seconds * 1e9)) engine->RunFrame();
        startup::Report("idle-cpu", startup::ProcessorNanoseconds() - cpuStart);
        startup::Report("idle-wall", startup::MonotonicNanoseconds() - wallStart);
    }
    startup::Mark("exit");
    engine->End();
    engine::StoredSettings::Close();
    return engine::Application::EndProcess(exitCode);
}
