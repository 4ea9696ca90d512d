#include "platform/app/WebServices.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "platform/scene/Scene.h"

namespace engine::WebServices {
namespace {

std::string& MenuScene() {
    static std::string scene;
    return scene;
}

// market://details?id=... is the Android store app's form of the store's web page.
std::string WebFormOf(const std::string& url) {
    const std::string market = "market://";
    std::string scheme = url.substr(0, market.size());
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == market ? "https://play.google.com/store/apps/" + url.substr(market.size()) : url;
}

}  // namespace

void OpenInNewTab(const std::string& url) {
    // With noopener the browser tells nothing back, not even whether it blocked the tab.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, WebFormOf(url).c_str());
}

void ReturnToMenu() {
    if (MenuScene().empty()) Scenes::Load(0);
    else Scenes::Load(MenuScene());
}

void SetMenuScene(std::string scene) { MenuScene() = std::move(scene); }

void Vibrate(std::int64_t milliseconds) {
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        static_cast<double>(std::max<std::int64_t>(milliseconds, 0)));
}

void Vibrate(const std::vector<std::int64_t>& pattern) {
    // The browser's pattern begins with a vibration: a leading zero keeps Android's pause.
    std::vector<double> browserPattern{0.0};
    for (std::int64_t milliseconds : pattern) browserPattern.push_back(static_cast<double>(std::max<std::int64_t>(milliseconds, 0)));
    EM_ASM(
        {
            if (!navigator.vibrate) return;
            navigator.vibrate(Array.from(HEAPF64.subarray($0 >> 3, ($0 >> 3) + $1)));
        },
        browserPattern.data(), browserPattern.size());
}

void CancelVibration() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(0);
    });
}

}  // namespace engine::WebServices
