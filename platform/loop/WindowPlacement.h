#pragma once
// WindowPlacement: the window as the player left it (its size, its place on the desktop,
// fullscreen or not), kept in the stored settings from one start of the game to the next:
//
//   "Window.Width", "Window.Height"   the size in windowed mode (desktop coordinates)
//   "Window.X", "Window.Y"            the top-left corner on the desktop
//   "Window.Fullscreen"               1 in (desktop) fullscreen, 0 in a window
//
// The window backend stores each part when the player changes it (resizing or moving a
// window, F11), never the desktop size of a fullscreen window. The program applies what
// is stored before the command line, so an explicit --width, --height or --fullscreen
// always wins for that start. Stored values that make no sense (a size out of range) are
// passed over; a place that lies on no display any more is the backend's to pass over.

#include <optional>

#include "platform/core/Math.h"

namespace engine {

struct WindowPlacement {
    std::optional<int> width, height;
    std::optional<Vector2Int> position;
    std::optional<bool> fullscreen;

    // The smallest and largest window side taken from the store, as the command line does.
    static constexpr int MinimumSide = 64;
    static constexpr int MaximumSide = 16384;

    // What the stored settings hold (the parts they do not hold stay empty).
    static WindowPlacement Stored();
    static void StoreSize(Vector2Int size);
    static void StorePosition(Vector2Int position);
    static void StoreFullscreen(bool fullscreen);
};

}  // namespace engine
