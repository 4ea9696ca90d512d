/*
 * Keeps the screen's size in pixels as two process-wide integers: 1080 by 1920 until SetSize
 * overwrites them, then whatever it stored.
 */
#include "platform/render/Screen.h"

namespace engine {
namespace {
int& StoredWidth() {
    static int width = 1080;
    return width;
}
int& StoredHeight() {
    static int height = 1920;
    return height;
}
}  // namespace

int Screen::Width() { return StoredWidth(); }
int Screen::Height() { return StoredHeight(); }
void Screen::SetSize(int width, int height) {
    StoredWidth() = width;
    StoredHeight() = height;
}

}  // namespace engine
