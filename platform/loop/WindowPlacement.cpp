/*
 * Keeps the window's geometry as separate integer settings and reads it back with missing or
 * out-of-range parts left empty. Each store call writes just its own keys, so a resize leaves
 * position and fullscreen as they were. Sizes are checked on reading; the writers store what they
 * are given.
 */
#include "platform/loop/WindowPlacement.h"

#include "platform/storage/StoredSettings.h"

namespace engine {
namespace {

constexpr const char* WidthKey = "Window.Width";
constexpr const char* HeightKey = "Window.Height";
constexpr const char* XKey = "Window.X";
constexpr const char* YKey = "Window.Y";
constexpr const char* FullscreenKey = "Window.Fullscreen";

// Both limits are accepted: 64 and 16384 come back unchanged, while 63 and 16385 come back empty,
// just like an absent key.
std::optional<int> StoredSide(const char* key) {
    if (!StoredSettings::HasKey(key)) return std::nullopt;
    int side = StoredSettings::GetInt(key, 0);
    if (side < WindowPlacement::MinimumSide || side > WindowPlacement::MaximumSide) return std::nullopt;
    return side;
}

}  // namespace

WindowPlacement WindowPlacement::Stored() {
    WindowPlacement placement;
    placement.width = StoredSide(WidthKey);
    placement.height = StoredSide(HeightKey);
    // A corner needs both coordinates; with one key alone the position stays empty.
    if (StoredSettings::HasKey(XKey) && StoredSettings::HasKey(YKey))
        placement.position = Vector2Int(StoredSettings::GetInt(XKey), StoredSettings::GetInt(YKey));
    if (StoredSettings::HasKey(FullscreenKey)) placement.fullscreen = StoredSettings::GetInt(FullscreenKey) != 0;
    return placement;
}

void WindowPlacement::StoreSize(Vector2Int size) {
    StoredSettings::Batch batch;
    StoredSettings::SetInt(WidthKey, size.x);
    StoredSettings::SetInt(HeightKey, size.y);
    batch.Commit();
}

void WindowPlacement::StorePosition(Vector2Int position) {
    StoredSettings::Batch batch;
    StoredSettings::SetInt(XKey, position.x);
    StoredSettings::SetInt(YKey, position.y);
    batch.Commit();
}

void WindowPlacement::StoreFullscreen(bool fullscreen) { StoredSettings::SetInt(FullscreenKey, fullscreen ? 1 : 0); }

}  // namespace engine
