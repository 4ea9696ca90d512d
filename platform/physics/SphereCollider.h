#pragma once
// SphereCollider: a ball of `radius` around the collider's centre. Under a scale that
// differs per axis the ball stays round and takes the largest axis.
//
// In a scene file: { "type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0], "isTrigger": false }

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void DescribeFields(FieldList<SphereCollider>& f) {
        Collider::DescribeFields(f);
        f.Add("radius", &SphereCollider::_radius);
    }

    // In the object's local units.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    // The radius in the world now: the radius times the largest axis of the world scale.
    float WorldRadius() const;

private:
    float _radius = 0.5f;
};

}  // namespace engine
