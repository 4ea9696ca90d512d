#pragma once
// CameraFollower: keeps its object (the camera) `_offset` units behind the target along
// the run axis z, approaching the target's z at `_lerbSpeed` per second each physics
// step; x and y are left alone.
//
// Before the first frame it measures how wide the world looks at the target's depth
// through the main camera. When that width lies outside `_minAndMaxWidthAtTarget`, the
// main camera moves along z until the nearer bound is met, and `_offset` grows or
// shrinks by the same amount so that the follow keeps the new distance.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class CameraFollower : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<CameraFollower>& f) {
        f.Add("_offset", &CameraFollower::_offset);
        f.Add("_target", &CameraFollower::_target);
        f.Add("_lerbSpeed", &CameraFollower::_lerbSpeed);
        f.Add("_minAndMaxWidthAtTarget", &CameraFollower::_minAndMaxWidthAtTarget);
        f.Add("Active", &CameraFollower::Active);
    }

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = engine::Ref<engine::Transform>(target); }

    // Follow on or off; while off the camera stays where it is.
    bool Active = true;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    // Where the follow point is: this object's z plus the offset. Writing it moves this
    // object along z only.
    float Position() const;
    void SetPosition(float value);

    void FitWidthAtTarget();

    float _offset = 0.0f;
    engine::Ref<engine::Transform> _target;
    float _lerbSpeed = 5.0f;
    engine::Vector2 _minAndMaxWidthAtTarget{0.0f, 0.0f};
};
