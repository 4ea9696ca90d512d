#pragma once
// CurvePositioner: bends its object sideways as on a curved world. Each physics step the
// object is put back at the place it was created at (through its parent's current
// transform) and shifted along x by an amount that grows with the square of its distance
// ahead of the main camera: objects farther than 9.5 units ahead drift toward -x, those
// within 9.5 units ahead (or behind, up to 9.5) toward +x a little, and objects more than
// 9.5 units behind the camera stay where they are.

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"

class CurvePositioner : public engine::Behaviour {
public:
    // The camera whose z the bend is measured from: the main camera.
    engine::Camera* Camera() const { return engine::Camera::Main(); }
    // Objects no more than this far ahead (negative: behind) are not bent at all.
    static constexpr float Offset() { return -9.5f; }
    static constexpr float Curvature() { return 0.0004f; }
    static constexpr float CurvatureXFactor() { return 0.3f; }
    static constexpr float CurvatureYFactor() { return 0.0f; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    engine::Vector3 _originalLocalPosition{0.0f};
};
