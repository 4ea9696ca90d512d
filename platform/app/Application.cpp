#include "platform/app/Application.h"

#ifdef __EMSCRIPTEN__
#include "platform/app/WebServices.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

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

#ifndef __EMSCRIPTEN__
// Starts the desktop's opener with the address as its one argument (no shell is
// involved), and reaps it in the background so that no zombie is left behind.
bool StartOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("Cannot open \"{0}\": {1} could not be started ({2})", url, program, std::strerror(error));
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif

}  // namespace

int Application::EndProcess(int exitCode) {
#if defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__)
    return exitCode;
#else
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}

void Application::Quit() {
#ifdef __EMSCRIPTEN__
    // A page has no process to end; it goes back to the menu.
    if (Engine::Exists()) WebServices::ReturnToMenu();
#else
    if (Engine::Exists()) Engine::Current().RequestQuit();
#endif
}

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
#ifdef __EMSCRIPTEN__
    WebServices::OpenInNewTab(*openable);
    return true;
#else
    return StartOpener(*openable);
#endif
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }

const std::string& Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }

RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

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
