/*
 * Registers the box component and scales its edges into world lengths.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");

// An edge of 2 under scale -3 gives 6.
Vector3 BoxCollider::WorldSize() const { return glm::abs(_size * GetTransform().LossyScale()); }

}  // namespace engine
