#pragma once
// Engine-internal: the cameras and renderers that are active and enabled, in the order
// they were enabled, for the render module's passes.

#include "platform/core/LiveList.h"

namespace engine {

class Camera;
class Renderer;

namespace detail {

struct RenderRegistry {
    LiveList<Camera> cameras;
    LiveList<Renderer> renderers;
    static RenderRegistry& Get();
};

}  // namespace detail
}  // namespace engine
