#pragma once
// The rule that every singleton base of the game follows (the game's own and the copies
// that the reward and audio libraries carry): the first object of a type to be created
// becomes the class-wide instance and is kept across scene loads; a later one destroys
// its own scene object (an ordinary destroy, at the end of the frame).

#include "platform/scene/Lifetime.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace MyGame {

// Returns true when `candidate` has just become the instance (its hook should run now).
template <class T>
bool ClaimSingleInstance(engine::Ref<T>& instance, T& candidate) {
    if (!instance) {
        instance = &candidate;
        engine::Scenes::KeepAcrossScenes(candidate.Owner());
        return true;
    }
    if (instance.Get() != &candidate) engine::Destroy(candidate.Owner());
    return false;
}

}  // namespace MyGame
