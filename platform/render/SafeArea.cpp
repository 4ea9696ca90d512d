/*
 * Keeps one process-wide record of screen insets and turns it into the rectangle left for
 * controls. The platform's values are cleaned when stored but scaled only when read, so each read
 * follows the current screen size. Area passes the chosen insets to AreaOf, which depends on
 * nothing but its arguments.
 */
#include "platform/render/SafeArea.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/Screen.h"

namespace engine {
namespace {

struct Reported {
    ScreenInsets platform;
    Vector2 measuredOn{0.0f};
    std::optional<ScreenInsets> simulated;
};

Reported& State() {
    static Reported state;
    return state;
}

// NaN and infinity become 0 too, so neither can spread into the layout.
float NotNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

ScreenInsets SafeArea::Insets() {
    const Reported& state = State();
    if (state.simulated) return *state.simulated;
    ScreenInsets insets = state.platform;
    // Without a positive measured size there is nothing to divide by, and the insets stay
    // unscaled. A top inset of 40 measured at height 800 reads as 60 at height 1200.
    if (state.measuredOn.x > 0.0f && state.measuredOn.y > 0.0f) {
        const float sx = static_cast<float>(Screen::Width()) / state.measuredOn.x;
        const float sy = static_cast<float>(Screen::Height()) / state.measuredOn.y;
        insets = {insets.top * sy, insets.right * sx, insets.bottom * sy, insets.left * sx};
    }
    return insets;
}

Rect SafeArea::AreaOf(Vector2 screen, const ScreenInsets& insets) {
    Rect area{0.0f, 0.0f, screen.x, screen.y};
    // On a width of 1000, insets 100 and 50 give x 100 and width 850; 300 and 300 exceed 500, so
    // the full width stays.
    if (insets.left + insets.right <= screen.x * 0.5f) {
        area.x = insets.left;
        area.width = screen.x - insets.left - insets.right;
    }
    if (insets.top + insets.bottom <= screen.y * 0.5f) {
        area.y = insets.bottom;
        area.height = screen.y - insets.top - insets.bottom;
    }
    return area;
}

Rect SafeArea::Area() {
    return AreaOf(Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())), Insets());
}

void SafeArea::SetPlatformInsets(const ScreenInsets& insets, Vector2 measuredOn) {
    State().platform = {NotNegative(insets.top), NotNegative(insets.right), NotNegative(insets.bottom),
                        NotNegative(insets.left)};
    State().measuredOn = measuredOn;
}

void SafeArea::SetSimulated(std::optional<ScreenInsets> insets) { State().simulated = insets; }

std::optional<ScreenInsets> SafeArea::Parse(std::string_view text) {
    float values[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part takes the rest of the text, so a fifth number brings its comma along and
        // fails the character check.
        const std::size_t end = i < 3 ? text.find(',', at) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string part(text.substr(at, end - at));
        // strtod alone would accept leading spaces, signs, exponents and "inf".
        if (part.empty() || part.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
        char* stop = nullptr;
        errno = 0;
        const double value = std::strtod(part.c_str(), &stop);
        // The stop check refuses what passes the character check without being one number, such as
        // "1.2.3" or a lone ".".
        if (errno != 0 || stop != part.c_str() + part.size() || !std::isfinite(value) || value > 100000.0) return std::nullopt;
        values[i] = static_cast<float>(value);
        at = end + 1;
    }
    return ScreenInsets{values[0], values[1], values[2], values[3]};
}

}  // namespace engine
