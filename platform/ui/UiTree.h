#pragma once
// Engine-internal: walking the widgets of the screen canvases, for the UI module's
// layout, drawing and pointer passes.

#include <vector>

namespace engine {

class Canvas;
class SceneObject;

namespace detail {

// The active root canvases in drawing order (bottom first) into `out`, which is cleared
// first and keeps its capacity from frame to frame.
void CollectRootCanvases(std::vector<Canvas*>& out);

// Whether every active, enabled canvas group from `object` up to the root allows
// interaction.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace detail
}  // namespace engine
