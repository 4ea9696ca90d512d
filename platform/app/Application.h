#pragma once
// Application services: quitting, opening web and store addresses, what is installed
// and where, the target frame rate and the pause state.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    // Ends the frame loop after the current frame.
    static void Quit();
    // Hands `url` to the desktop's opener (no shell involved). Only http, https and market
    // addresses are opened; any other address is refused with a warning. Returns whether
    // the address was handed on. In headless runs addresses are recorded, not opened.
    static bool OpenUrl(const std::string& url);
    // Addresses that headless runs would have opened, oldest first.
    static const std::vector<std::string>& OpenedUrls();

    // The installed version text, from the project version ("1.0").
    static const std::string& Version();
    static RuntimePlatform Platform();
    // The package identifier of the build (content/settings.json).
    static const std::string& Identifier();
    // The folder for stored settings and other player data.
    static const std::filesystem::path& PersistentDataPath();

    // Frames per second the window backend paces to; -1 means as fast as the display allows.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Whether the application is paused (lost focus).
    static bool IsPaused();
};

}  // namespace engine
