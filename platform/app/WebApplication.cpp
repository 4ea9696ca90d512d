#include "platform/app/AppPlatform.h"

#include <cstdint>
#include <variant>

#include "platform/app/Application.h"
#include "platform/app/WebServices.h"
#include "platform/loop/Engine.h"

namespace engine {

bool AppPlatform::Open(const std::string& url) {
    WebServices::OpenInNewTab(url);
    return true;
}

// The vibrator service's calls reach the browser's vibration.
void AppPlatform::Forward(const std::string& target, const std::string& method, const std::vector<JavaArgument>& arguments) {
    if (target.find("getSystemService(vibrator)") == std::string::npos) return;
    if (method == "cancel") return WebServices::CancelVibration();
    if (method != "vibrate" || arguments.empty()) return;
    if (auto* milliseconds = std::get_if<std::int64_t>(&arguments.front())) WebServices::Vibrate(*milliseconds);
    else if (auto* pattern = std::get_if<std::vector<std::int64_t>>(&arguments.front())) WebServices::Vibrate(*pattern);
}

// A page has no process to end; it goes back to the menu.
void Application::Quit() {
    if (Engine::Exists()) WebServices::ReturnToMenu();
}

void Application::SetMenuScene(std::string scene) { WebServices::SetMenuScene(std::move(scene)); }

RuntimePlatform Application::Platform() { return RuntimePlatform::WebGLPlayer; }

// Nothing to end: main returns, and the page stays.
int Application::EndProcess(int exitCode) { return exitCode; }

}  // namespace engine
