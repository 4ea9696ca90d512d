#include "platform/app/Application.h"

#include <optional>

#include "platform/app/AppPlatform.h"
#include "platform/app/BuildSettings.h"
#include "platform/app/Url.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace engine {
namespace {

struct ApplicationState {
    std::string version = TUBE_RUNNER_VERSION;
    std::vector<std::string> openedUrls;
    std::filesystem::path persistentDataPath;
    int targetFrameRate = -1;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

}  // namespace

bool Application::OpenUrl(const std::string& url) {
    // Only addresses for a browser or a store app are handed on: anything else (file:,
    // javascript:, a program's own scheme) could make the desktop open or run local things,
    // and the desktop's opener is a script that is trusted with no character a shell reads.
    std::optional<std::string> openable = url::Openable(url);
    if (!openable) {
        Log::Warning("Refused to open \"{0}\": only http, https and market addresses are opened", url);
        return false;
    }
    if (Engine::Exists() && Engine::Current().GetBackend().Headless()) {
        State().openedUrls.push_back(*openable);
        return true;
    }
    return AppPlatform::Open(*openable);
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }

const std::string& Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }

const std::string& Application::Identifier() { return BuildSettings::Current().packageIdentifier; }

const std::filesystem::path& Application::PersistentDataPath() { return State().persistentDataPath; }
void Application::SetPersistentDataPath(std::filesystem::path folder) { State().persistentDataPath = std::move(folder); }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

bool Application::IsPaused() { return Engine::Exists() && Engine::Current().Paused(); }

void Application::ResetRunState() {
    State().version = TUBE_RUNNER_VERSION;
    State().openedUrls.clear();
    State().targetFrameRate = -1;
}

}  // namespace engine
