// tube-runner: the game's entry point.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioModule.h"
#include "platform/app/BuildSettings.h"
#include "platform/app/DataFolder.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UiModule.h"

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

// The headless backend, or a window; a window that cannot be opened throws DisplayError.
std::unique_ptr<engine::Backend> MakeBackend(const app::Options& options) {
    if (options.headless) {
        engine::HeadlessBackend::Settings settings;
        settings.frameTime = options.frameTime;
        settings.screenSize = {options.width, options.height};
        return std::make_unique<engine::HeadlessBackend>(settings);
    }
    engine::WindowBackend::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    return std::make_unique<engine::WindowBackend>(settings);
}

// The scenes of the build list; the game starts in the first one. A scene file with a
// mistake stops the game here (ContentError) before anything of it runs.
void LoadFirstScene() {
    auto source = std::make_shared<engine::FileSceneSource>(engine::Resources::ContentFolder());
    engine::Scenes::SetSource(source);
    engine::Scenes::LoadNow(source->NameAt(0));
}

// The shipped ad SDK is the local test ad network. Its settings are read here, so that a
// mistake in ads.json stops the game (ContentError) before anything runs.
void InstallAdNetwork(engine::Engine& engine) {
    auto& network = dynamic_cast<engine::ads::TestAdNetwork&>(engine::InstallAds(engine));
    network.SetSettings(engine::ads::TestAdSettings::ForContentFolder(engine::Resources::ContentFolder()));
}

int RunGame(const app::Options& options, std::unique_ptr<engine::Backend> backend) {
    auto running = std::make_unique<engine::Engine>(std::move(backend));
    engine::Engine& engine = *running;
    engine::UiModule& ui = engine::InstallUi(engine);
    engine::RenderModule& rendering = engine::InstallRendering(engine);
    engine::InstallRemoteConfig(engine);
    engine::InstallPhysics(engine);
    engine::InstallAudio(engine, options.headless);
    InstallAdNetwork(engine);
    if (auto* shown = dynamic_cast<engine::WindowBackend*>(&engine.GetBackend())) {
        ui.SetImGuiOverlay(true);
        engine::Log::Info("Drawing with {0} ({1} video{2})", rendering.Description(), shown->VideoDriver(),
                          shown->Vsync() ? ", vsync" : "");
    }
    LoadFirstScene();
    if (options.frames < 0) return engine::Engine::RunToEnd(std::move(running));
    if (options.screenshot.empty() || options.frames == 0) {
        engine.RunFrames(options.frames);
        return 0;
    }
    engine.RunFrames(options.frames - 1);
    engine::ScreenCapture::CaptureScreenshot(options.screenshot);
    engine.RunFrames(1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Command line
    app::Options options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.seed) engine::Random::Seed(*options.seed);

    // ---- Start up
    if (auto problem = UseContent(options)) {
        std::fprintf(stderr, "tube-runner: %s\n", problem->c_str());
        return 1;
    }
    UseDataFolder(options);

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
        exitCode = RunGame(options, std::move(backend));
    } catch (const engine::ContentError& error) {
        engine::Log::Error("{0}", error.what());
    } catch (const std::exception& error) {
        engine::Log::Error("tube-runner stopped: {0}", error.what());
    }

    // ---- Shut down
    engine::StoredSettings::Close();
    return exitCode;
}
