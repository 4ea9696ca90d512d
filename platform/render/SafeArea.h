#pragma once
// The screen's unsafe edges: the strips along its sides that a phone's notch, its rounded
// corners or its home bar cover, in pixels from each edge. The UI keeps its controls out
// of them (Canvas); backgrounds and the 3D view still fill the whole screen.
//
// The platform reports them (a phone's browser through the page); a desktop window has
// none. A run may also simulate them (the command line's --safe-area), which then stands
// in for whatever the platform reports, so that a headless or offscreen run lays the UI
// out as a phone with a notch would.

#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace engine {

struct ScreenInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;

    bool operator==(const ScreenInsets&) const = default;
    bool None() const { return top <= 0.0f && right <= 0.0f && bottom <= 0.0f && left <= 0.0f; }
};

class SafeArea {
public:
    // The insets in pixels of the screen as it is now (Screen::Width() x Height()).
    static ScreenInsets Insets();
    // The part of the screen outside the insets, in pixels from the bottom-left corner.
    // Insets that would leave less than half the screen on an axis are left out on that
    // axis: a wrong report never squeezes the UI to nothing.
    static Rect Area();
    static Rect AreaOf(Vector2 screen, const ScreenInsets& insets);

    // What the platform reports, measured on a screen of `measuredOn` pixels: read back
    // scaled to the screen's size then, so that a resize that comes before the next report
    // keeps them in proportion. Negative values count as 0.
    static void SetPlatformInsets(const ScreenInsets& insets, Vector2 measuredOn);
    // Simulated insets, in pixels of the screen as it is at any time; nullopt ends the
    // simulation.
    static void SetSimulated(std::optional<ScreenInsets> insets);

    // "T,R,B,L": four numbers of pixels, each from 0, separated by commas; nullopt for
    // anything else.
    static std::optional<ScreenInsets> Parse(std::string_view text);
};

}  // namespace engine
