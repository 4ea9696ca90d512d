#pragma once
// Destroying objects and components.
//
// Destroy(x)            at the end of the current frame
// Destroy(x, seconds)   at the end of the first frame after that much game time
// DestroyImmediate(x)   now: OnDisable and OnDestroy run, Refs read empty at once
//
// As for every timed call, a negative time is 0 and NaN throws ArgumentOutOfRangeError.
//
// Destroying an object destroys its descendants. A destroyed object's memory is kept
// until the end of the frame, so a hook that destroys its own object may still return
// safely; no hook runs on it any more.

#include "platform/scene/Ref.h"

namespace engine {

class SceneObject;
class Component;

void Destroy(SceneObject& object);
void Destroy(Component& component);
void Destroy(SceneObject& object, float seconds);
void Destroy(Component& component, float seconds);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);

template <class T>
void Destroy(const Ref<T>& ref) {
    if (T* target = ref.Get()) Destroy(*target);
}
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
    if (T* target = ref.Get()) DestroyImmediate(*target);
}

}  // namespace engine
