// tube-runner: the game's entry point.

#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/ui/UiModule.h"

namespace {

std::unique_ptr<engine::Backend> MakeBackend(const app::Options& options) {
    engine::HeadlessBackend::Settings settings;
    settings.frameTime = options.frameTime;
    settings.screenSize = {options.width, options.height};
    return std::make_unique<engine::HeadlessBackend>(settings);
}

int RunGame(const app::Options& options) {
    engine::Engine engine(MakeBackend(options));
    engine::InstallUi(engine);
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

    // ---- Run
    try {
        return RunGame(options);
    } catch (const engine::ContentError& error) {
        engine::Log::Error("{0}", error.what());
        return 1;
    } catch (const std::exception& error) {
        engine::Log::Error("tube-runner stopped: {0}", error.what());
        return 1;
    }
}
