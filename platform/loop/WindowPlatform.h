#pragma once
// What the window backend (WindowBackend.cpp) does in its own way on each platform:
// DesktopWindow.cpp and WebWindow.cpp, of which each build has its own. The error dialog
// (WindowBackend::ShowError) is defined there too.

#include <SDL.h>

#include <span>
#include <string>

namespace engine::WindowPlatform {

// An OpenGL context the window can ask SDL for.
struct ContextKind {
    int profile, major, minor;
};

// The contexts the window can draw with, most wanted first.
std::span<const ContextKind> ContextKinds();

// Gives the window its icon from a PNG file; a file that cannot be read leaves the
// desktop's own (logged). Where windows have no icon of their own, nothing.
void SetIcon(SDL_Window* window, const std::string& file);

}  // namespace engine::WindowPlatform
