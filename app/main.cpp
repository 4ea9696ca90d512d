// tube-runner: the game's entry point.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/RunSummary.h"
#include "bot/AutoPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/app/DataFolder.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Errors.h"
#include "platform/core/Heap.h"
#include "platform/core/Log.h"
#include "platform/core/PlatformTraits.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/loop/WindowPlacement.h"
#include "platform/render/SafeArea.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"
#include "platform/ui/FontAtlas.h"

namespace {

// One line on standard error for what stops the program before it runs. The text may come
// from a file or the command line, so it is shown as the log shows texts.
void Complain(const std::string& message) {
    std::fprintf(stderr, "tube-runner: %s\n", app::ForTerminal(message).c_str());
}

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
// A folder that another copy of the game is playing on is: the two would overwrite each
// other's progress. Returns that folder, if so.
std::optional<std::filesystem::path> UseDataFolder(const app::Options& options) {
    std::optional<std::filesystem::path> chosen;
    if (!options.dataFolder.empty()) chosen = options.dataFolder;
    std::filesystem::path folder = engine::DataFolder::Resolve(chosen);
    if (folder.empty()) {
        engine::Log::Error("No data folder: there is no --data-dir, $XDG_DATA_HOME or home folder; settings are kept in memory "
                           "only and are lost when the game ends");
        return std::nullopt;
    }
    engine::Application::SetPersistentDataPath(folder);
    try {
        engine::StoredSettings::Open(folder);
    } catch (const engine::StoreInUseError&) {
        return folder;
    }
    return std::nullopt;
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
    settings.iconFile = (engine::Resources::ResourcesFolder() / "sprites" / "app_icon.png").string();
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

// The bot, on an object kept across scenes so that it plays on after a scene reload.
void AddAutoPlayer(engine::Backend& backend, std::optional<double> reaction) {
    engine::SceneObject& object = engine::SceneObject::Create("AutoPlayer");
    Bot::AutoPlayer& bot = object.AddComponent<Bot::AutoPlayer>();
    bot.UseInput(&backend.Script());
    if (reaction) bot.PlayAsAPerson(static_cast<float>(*reaction));
    engine::Scenes::KeepAcrossScenes(object);
}

// A progress line every `interval` seconds of game time, with the frame rate since the last.
class Progress {
public:
    explicit Progress(double interval)
        : _interval(interval), _next(interval), _last(std::chrono::steady_clock::now()) {}

    // False once standard output is closed (a pipe whose reader has gone): the run ends.
    bool AfterFrame(int frames) {
        if (_interval <= 0.0) return true;
        const double now = engine::Time::UnscaledNow();
        if (now < _next) return true;
        _next = now + _interval;
        const auto clock = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(clock - _last).count();
        const double fps = seconds > 0.0 ? (frames - _lastFrames) / seconds : 0.0;
        _last = clock;
        _lastFrames = frames;
        std::printf("%s\n", app::ProgressLine(app::ReadRunSummary(frames), now, fps).c_str());
        return std::fflush(stdout) == 0;
    }

private:
    double _interval;
    double _next;
    std::chrono::steady_clock::time_point _last;
    int _lastFrames = 0;
};

// Runs frames until the game quits, --frames have run or a stop signal came: each frame's
// scripted input is queued before it, and its captures are taken as it is drawn. Returns
// the frames run.
int RunFrames(engine::Engine& engine, const app::Options& options, const std::vector<app::ScriptEvent>& script) {
    std::vector<app::ScriptEvent> captures = app::CapturesOf(script);
    if (!options.screenshot.empty() && options.frames > 0)
        captures.push_back({options.frames - 1, app::ScriptEvent::Kind::Capture, options.screenshot});
    std::stable_sort(captures.begin(), captures.end(),
                     [](const app::ScriptEvent& a, const app::ScriptEvent& b) { return a.frame < b.frame; });
    auto capture = captures.begin();
    engine::ScriptedInput& input = engine.GetBackend().Script();
    Progress progress(options.progress);
    int frames = 0;
    while (!engine.QuitRequested() && !engine::StopSignals::Received() && (options.frames < 0 || frames < options.frames)) {
        app::QueueScriptFrame(script, frames, engine.GetBackend().ScreenSize(), input);
        for (; capture != captures.end() && capture->frame <= frames; ++capture)
            if (capture->frame == frames) engine::ScreenCapture::CaptureScreenshot(capture->objectName);
        engine.RunFrame();
        ++frames;
        if (!progress.AfterFrame(frames)) {
            engine::Log::Info("Standard output is closed; the run ends after {0} frames", frames);
            break;
        }
    }
    if (int signal = engine::StopSignals::Received()) engine::Log::Info("Stopped by signal {0} after {1} frames", signal, frames);
    return frames;
}

// The engine is left in `running` for the end of the program.
int RunGame(const app::Options& options, const std::vector<app::ScriptEvent>& script,
            std::unique_ptr<engine::Backend> backend, std::unique_ptr<engine::Engine>& running) {
    engine::Log::Info("Content from {0}", engine::Resources::ContentFolder().string());
    // On the heap: in the browser the page's frames run the engine after main has returned.
    running = std::make_unique<engine::Engine>(std::move(backend));
    engine::Engine& engine = *running;
    app::GameModules modules = app::InstallGameModules(engine, options.headless);
    if (engine.GetBackend().ShowsOverlay()) {
        modules.ui.SetImGuiOverlay(true);
        engine::Log::Info("Drawing with {0} ({1})", modules.rendering.Description(), engine.GetBackend().DisplayDescription());
    }
    if (auto problem = app::LoadFirstScene(options.scene)) {
        Complain(*problem);
        return app::EXIT_BAD_USAGE;
    }
    // A page runs the game frame by frame for as long as it is open.
    if constexpr (engine::PlatformTraits::HostRunsFrames) return engine::Engine::RunToEnd(std::move(running));
    if (options.autoplay) AddAutoPlayer(engine.GetBackend(), options.autoplayReaction);
    const int frames = RunFrames(engine, options, script);
    std::printf("%s\n", app::SummaryJson(app::ReadRunSummary(frames)).c_str());
    std::fflush(stdout);
    return app::EXIT_NORMAL;
}

// The whole program; main adds the last word on what nothing else caught.
int Run(int argc, char** argv) {
    // ---- Command line
    app::Options options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.seed) engine::Random::Seed(*options.seed);
    if (!options.safeArea.empty()) engine::SafeArea::SetSimulated(engine::SafeArea::Parse(options.safeArea));
    std::vector<app::ScriptEvent> script;
    if (!options.script.empty()) {
        try {
            script = app::ReadInputScript(options.script);
        } catch (const app::ScriptError& error) {
            Complain(error.what());
            return app::EXIT_BAD_USAGE;
        }
    }
    if (!options.logFile.empty()) {
        try {
            engine::Log::SetFileOutput(options.logFile);
        } catch (const std::runtime_error& error) {
            Complain(error.what());
            return app::EXIT_BAD_USAGE;
        }
    }
    engine::StopSignals::Install();

    // ---- Start up
    if (auto problem = UseContent(options)) {
        Complain(*problem);
        return app::EXIT_CONTENT_ERROR;
    }
    try {
        if (auto problem = app::CheckStartScene(options.scene)) {
            Complain(*problem);
            return app::EXIT_BAD_USAGE;
        }
    } catch (const engine::ContentError& error) {
        Complain(error.what());
        return app::EXIT_CONTENT_ERROR;
    }
    if (auto inUse = UseDataFolder(options)) {
        Complain("the game is already running on the data folder \"" + inUse->string() +
                 "\"; close that copy first, or start this one with --data-dir and a folder of its own");
        // Started from a launcher, for a player, the error output is seen by no one.
        const bool forAPlayer = !options.headless && options.frames < 0 && options.script.empty() && !options.autoplay;
        if (forAPlayer)
            engine::WindowBackend::ShowError("Tube Runner", "Tube Runner is already running.\n\n"
                                                            "Close that copy first: two copies playing at once\n"
                                                            "would overwrite each other's coins and scores.\n\n"
                                                            "Data folder: " + inUse->string());
        return app::EXIT_CONTENT_ERROR;
    }
    engine::FontAtlas::Prepare();  // rasterised while the window opens
    // Where there is no process to end (a page), quitting goes back to the menu.
    engine::Application::SetMenuScene("Main");

    // ---- Run
    std::unique_ptr<engine::Backend> backend;
    try {
        backend = MakeBackend(options);
    } catch (const engine::DisplayError& error) {
        Complain(std::string("cannot open a window: ") + error.what());
        engine::StoredSettings::Close();
        return app::EXIT_CONTENT_ERROR;
    }
    int exitCode = app::EXIT_CONTENT_ERROR;
    std::unique_ptr<engine::Engine> running;
    try {
        exitCode = RunGame(options, script, std::move(backend), running);
    } catch (const engine::ContentError& error) {
        engine::Log::Error("{0}", error.what());
    } catch (const std::bad_alloc&) {
        engine::Log::Error("tube-runner stopped: out of memory");
    } catch (const std::exception& error) {
        engine::Log::Error("tube-runner stopped: {0}", error.what());
    }

    // ---- Shut down
    if (running) running->End();
    engine::StoredSettings::Close();
    engine::Log::SetFileOutput({});
    return engine::Application::EndProcess(exitCode);
}

}  // namespace

// Memory that runs out, or a thread or other resource the system refuses, anywhere outside
// the frames (which catch what their hooks throw): one line, the store closed (every value
// set is already in it), and exit code 1, rather than an abort. The line is written
// without allocating, as there may be no memory for it.
int main(int argc, char** argv) {
    engine::Heap::KeepSteady();
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("tube-runner: out of memory; the game ends (what it stored is kept)\n", stderr);
    } catch (const std::system_error& error) {
        std::fputs("tube-runner: the system refused what the game needs (", stderr);
        std::fputs(error.what(), stderr);
        std::fputs("); the game ends (what it stored is kept)\n", stderr);
    } catch (const std::exception& error) {
        Complain(std::string("stopped: ") + error.what());
    }
    try {
        engine::StoredSettings::Close();
    } catch (...) {
    }
    return app::EXIT_CONTENT_ERROR;
}
