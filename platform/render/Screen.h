#pragma once
// The size of the screen (the window's drawable area, or the headless backend's
// setting), in pixels.

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // For the frame loop: the backend's current size.
    static void SetSize(int width, int height);
};

}  // namespace engine
