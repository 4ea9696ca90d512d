#pragma once
// HitInfo: the contact record handed to a coin: the collider that the player touched, and
// the scene object of the body touched (the collider's rigid body's object, else its own).

#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

struct HitInfo {
    engine::Ref<engine::Collider> other;
    engine::Ref<engine::SceneObject> hitObject;
};
