// tube-runner: the game's entry point.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/app/DataFolder.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/loop/WindowPlacement.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/WebServices.h"
#endif

namespace {

// The content folder and the build settings in it. Returns what is wrong, for the user.
std::optional<std::string> UseContent(const app::Options& options) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(options.contentFolder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return "the content folder \"" + options.contentFolder + "\" does not exist";
    engine::Resources::SetContentFolder(folder);
    try {
        engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(folder)));
    } catch (const engine::ContentError& contentError) {
        return contentError.what();
    }
    return std::nullopt;
}

// The player's data folder and the stored settings in it. A folder that cannot be used
// is no reason to stop: the store then keeps the settings in memory and says so in the log.
void UseDataFolder(const app::Options& options) {
    std::optional<std::filesystem::path> chosen;
    if (!options.dataFolder.empty()) chosen = options.dataFolder;
    std::filesystem::path folder = engine::DataFolder::Resolve(chosen);
    if (folder.empty()) {
        engine::Log::Error("No data folder: there is no --data-dir, $XDG_DATA_HOME or home folder; settings are kept in memory "
                           "only and are lost when the game ends");
        return;
    }
    engine::Application::SetPersistentDataPath(folder);
    engine::StoredSettings::Open(folder);
}

// The window as the player left it last time, except for what the command line says: a
// --width or --height sets the size for this start (the other side taking its default).
engine::WindowBackend::Settings WindowSettings(const app::Options& options) {
    engine::WindowBackend::Settings settings;
    engine::WindowPlacement stored = engine::WindowPlacement::Stored();
    if (options.width || options.height) {
        settings.width = options.width.value_or(settings.width);
        settings.height = options.height.value_or(settings.height);
    } else if (stored.width && stored.height) {
        settings.width = *stored.width;
        settings.height = *stored.height;
    }
    settings.position = stored.position;
    settings.fullscreen = options.fullscreen.value_or(stored.fullscreen.value_or(false));
    settings.rememberPlacement = true;
    if (options.frameTimeGiven) settings.fixedFrameTime = options.frameTime;
    return settings;
}

// The headless backend, or a window; a window that cannot be opened throws DisplayError.
std::unique_ptr<engine::Backend> MakeBackend(const app::Options& options) {
    if (options.headless) {
        engine::HeadlessBackend::Settings settings;
        settings.frameTime = options.frameTime;
        settings.screenSize = {options.width.value_or(540), options.height.value_or(960)};
        return std::make_unique<engine::HeadlessBackend>(settings);
    }
    return std::make_unique<engine::WindowBackend>(WindowSettings(options));
}

// The scripted input of --script goes to whichever backend runs the game.
void QueueScript(const std::vector<app::ScriptEvent>& script, engine::Backend& backend) {
    if (script.empty()) return;
    if (auto* headless = dynamic_cast<engine::HeadlessBackend*>(&backend))
        app::QueueInputScript(script, headless->ScreenSize(), headless->Script());
    else if (auto* window = dynamic_cast<engine::WindowBackend*>(&backend))
        app::QueueInputScript(script, window->ScreenSize(), window->Script());
}

// Runs `frames` frames (-1: up to the last capture), saving each capture at the end of its
// frame.
void RunCapturing(engine::Engine& engine, int frames, std::vector<app::ScriptEvent> captures) {
    std::stable_sort(captures.begin(), captures.end(),
                     [](const app::ScriptEvent& a, const app::ScriptEvent& b) { return a.frame < b.frame; });
    int done = 0;
    for (const app::ScriptEvent& capture : captures) {
        if (frames >= 0 && capture.frame >= frames) break;
        engine.RunFrames(capture.frame - done);
        done = capture.frame;
        if (engine.QuitRequested()) return;
        engine::ScreenCapture::CaptureScreenshot(capture.objectName);
    }
    if (frames >= 0) engine.RunFrames(frames - done);
}

int RunGame(const app::Options& options, const std::vector<app::ScriptEvent>& script,
            std::unique_ptr<engine::Backend> backend) {
    engine::Log::Info("Content from {0}", engine::Resources::ContentFolder().string());
    QueueScript(script, *backend);
    // On the heap: in the browser the page's frames run the engine after main has returned.
    auto running = std::make_unique<engine::Engine>(std::move(backend));
    engine::Engine& engine = *running;
    app::GameModules modules = app::InstallGameModules(engine, options.headless);
    if (auto* shown = dynamic_cast<engine::WindowBackend*>(&engine.GetBackend())) {
        modules.ui.SetImGuiOverlay(true);
        engine::Log::Info("Drawing with {0} ({1} video{2})", modules.rendering.Description(), shown->VideoDriver(),
                          shown->Vsync() ? ", vsync" : "");
    }
    if (auto problem = app::LoadFirstScene(options.scene)) {
        std::fprintf(stderr, "tube-runner: %s\n", problem->c_str());
        return 2;
    }
    std::vector<app::ScriptEvent> captures = app::CapturesOf(script);
    if (!options.screenshot.empty() && options.frames > 0)
        captures.push_back({options.frames - 1, app::ScriptEvent::Kind::Capture, options.screenshot});
    RunCapturing(engine, options.frames, captures);
    if (options.frames < 0) return engine::Engine::RunToEnd(std::move(running));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Command line
    app::Options options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.seed) engine::Random::Seed(*options.seed);
    std::vector<app::ScriptEvent> script;
    if (!options.script.empty()) {
        try {
            script = app::ReadInputScript(options.script);
        } catch (const app::ScriptError& error) {
            std::fprintf(stderr, "tube-runner: %s\n", error.what());
            return 2;
        }
    }

    // ---- Start up
    if (auto problem = UseContent(options)) {
        std::fprintf(stderr, "tube-runner: %s\n", problem->c_str());
        return 1;
    }
    UseDataFolder(options);
#ifdef __EMSCRIPTEN__
    // A page has no process to end: quitting goes back to the menu.
    engine::WebServices::SetMenuScene("Main");
#endif

    // ---- Run
    std::unique_ptr<engine::Backend> backend;
    try {
        backend = MakeBackend(options);
    } catch (const engine::DisplayError& error) {
        std::fprintf(stderr, "tube-runner: cannot open a window: %s\n", error.what());
        engine::StoredSettings::Close();
        return 1;
    }
    int exitCode = 1;
    try {
        exitCode = RunGame(options, script, std::move(backend));
    } catch (const engine::ContentError& error) {
        engine::Log::Error("{0}", error.what());
    } catch (const std::exception& error) {
        engine::Log::Error("tube-runner stopped: {0}", error.what());
    }

    // ---- Shut down
    engine::StoredSettings::Close();
    return exitCode;
}
