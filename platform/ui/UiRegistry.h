#pragma once
// Engine-internal: the canvases and animators that are active and enabled, in the order
// they were enabled, for the UI module's passes (see platform/core/LiveList.h).

#include "platform/core/LiveList.h"

namespace engine {

class Animator;
class Canvas;

namespace detail {

struct UiRegistry {
    LiveList<Canvas> canvases;
    LiveList<Animator> animators;
    static UiRegistry& Get();
};

}  // namespace detail
}  // namespace engine
