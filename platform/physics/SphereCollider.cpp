/*
 * Registers the sphere component and computes its world radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");

float SphereCollider::WorldRadius() const {
    Vector3 scale = GetTransform().LossyScale();
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Radius 0.5 under scale (1, -4, 2) gives 0.5 * 4 = 2; a negative radius counts as zero.
    return std::max(_radius, 0.0f) * largest;
}

}  // namespace engine
