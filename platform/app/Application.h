#pragma once
// Application services: quitting, opening web and store addresses, what is installed
// and where, the target frame rate and the pause state.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

class Application {
public:
    // Ends the frame loop after the current frame (in the browser: returns to the menu,
    // see platform/app/WebServices.h).
    static void Quit();
    // The scene that Quit loads where there is no process to end (the browser); empty, as
    // at the start: the build's first scene. Elsewhere Quit ends the loop and this is kept
    // for nothing.
    static void SetMenuScene(std::string scene);
    // Hands `url` to the desktop's opener (no shell involved; in the browser: a new tab).
    // Only http, https and market addresses are opened, with any character but those of
    // url::Openable percent-encoded; any other address is refused with a warning. Returns
    // whether the address was handed on. In headless runs the addresses are recorded (as
    // handed on), not opened.
    static bool OpenUrl(const std::string& url);
    // Addresses that headless runs would have opened, oldest first.
    static const std::vector<std::string>& OpenedUrls();

    // The installed version text, from the project version ("1.0").
    static const std::string& Version();
    // Stands in another installed version (tests of the version check) until the next
    // ResetRunState.
    static void SetVersion(std::string version);
    static RuntimePlatform Platform();
    // The package identifier of the build (content/settings.json).
    static const std::string& Identifier();
    // The folder for stored settings and other player data (absolute; empty until the
    // program has chosen it at start).
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path folder);

    // Frames per second the window backend paces to; -1 means as fast as the display allows.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Whether the application is paused (lost focus).
    static bool IsPaused();

    // The program's last step, once the game has ended (Engine::End) and the store and the
    // log's file are closed: ends the process with `exitCode` at once, leaving what it
    // still holds (memory, the window, the GPU's objects, the sound device) to the
    // operating system, which lets it all go in one piece instead of piece by piece (tens
    // of milliseconds with the software renderer's threads about). Standard output is
    // flushed first. Returns `exitCode` instead, for an ordinary return from main, where
    // there is no process to end (the browser) or a sanitizer checks for leaks at exit.
    static int EndProcess(int exitCode);

    // Forgets what a run changed (recorded addresses, the frame-rate target); a new
    // engine calls it, so that each run starts from the same state.
    static void ResetRunState();
};

}  // namespace engine
