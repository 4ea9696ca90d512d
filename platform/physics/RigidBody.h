#pragma once
// RigidBody: marks the body whose object receives the contact hooks of the colliders on
// it and below it (Collider.h). Bodies are kinematic: the game moves them through their
// transforms and nothing pushes them; the physics world only detects contacts.
//
// In a scene file: { "type": "RigidBody" }

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class RigidBody final : public Component {
public:
    static void DescribeFields(FieldList<RigidBody>&) {}
};

}  // namespace engine
