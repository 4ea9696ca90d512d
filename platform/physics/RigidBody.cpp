/*
 * Registers the rigid body component under the name "RigidBody".
 */
#include "platform/physics/RigidBody.h"

#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RigidBody, "RigidBody");

}  // namespace engine
