#pragma once
// BoxCollider: a box of `size` (full edge lengths) around the collider's centre, turned
// with the object and stretched by its world scale axis by axis.
//
// In a scene file: { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": false }

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void DescribeFields(FieldList<BoxCollider>& f) {
        Collider::DescribeFields(f);
        f.Add("size", &BoxCollider::_size);
    }

    // Edge lengths in the object's local units.
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }
    // The edge lengths in the world now: the size times the world scale (without signs).
    Vector3 WorldSize() const;

private:
    Vector3 _size{1.0f};
};

}  // namespace engine
