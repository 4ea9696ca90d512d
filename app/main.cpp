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
#include "platform/app/BuildSettings.h"
#include "platform/app/DataFolder.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/remote_config/RemoteConfig.h"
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

std::unique_ptr<engine::Backend> MakeBackend(const app::Options& options) {
    engine::HeadlessBackend::Settings settings;
    settings.frameTime = options.frameTime;
    settings.screenSize = {options.width, options.height};
    return std::make_unique<engine::HeadlessBackend>(settings);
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

int RunGame(const app::Options& options) {
    engine::Engine engine(MakeBackend(options));
    engine::InstallUi(engine);
    engine::InstallRemoteConfig(engine);
    engine::InstallPhysics(engine);
    InstallAdNetwork(engine);
    LoadFirstScene();
    if (options.frames >= 0) {
        engine.RunFrames(options.frames);
        return 0;
    }
    return engine.Run();
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Command line
    app::Options options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (!options.headless) {
        std::fprintf(stderr, "tube-runner: this build has no window yet; run it with --headless.\n");
        return 2;
    }
    if (options.seed) engine::Random::Seed(*options.seed);

    // ---- Start up
    if (auto problem = UseContent(options)) {
        std::fprintf(stderr, "tube-runner: %s\n", problem->c_str());
        return 1;
    }
    UseDataFolder(options);

    // ---- Run
    int exitCode = 1;
    try {
        exitCode = RunGame(options);
    } catch (const engine::ContentError& error) {
        engine::Log::Error("{0}", error.what());
    } catch (const std::exception& error) {
        engine::Log::Error("tube-runner stopped: {0}", error.what());
    }

    // ---- Shut down
    engine::StoredSettings::Close();
    return exitCode;
}
