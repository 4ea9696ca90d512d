#include "platform/app/AppPlatform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace engine {

// Starts the desktop's opener with the address as its one argument (no shell is
// involved), and reaps it in the background so that no zombie is left behind.
bool AppPlatform::Open(const std::string& url) {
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

// A desktop has no Android services: the calls are only recorded.
void AppPlatform::Forward(const std::string&, const std::string&, const std::vector<JavaArgument>&) {}

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

// Quitting ends the program here: there is no menu to go back to.
void Application::SetMenuScene(std::string) {}

RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

int Application::EndProcess(int exitCode) {
#if defined(__SANITIZE_ADDRESS__)
    return exitCode;
#else
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}

}  // namespace engine
