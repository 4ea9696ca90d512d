#pragma once
// CurvedControls: a development overlay for tuning the curved world by hand. Sliders set
// the curved-world shader's "_QOffset" on every material in `Mats` and the z of the `cam`
// transform; each "0" button puts its offset back to zero. The values are applied every
// frame, so the overlay holds them against anything else that moves the camera.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class CurvedControls : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<CurvedControls>& f) {
        f.Add("Offset", &CurvedControls::Offset);
        f.Add("camPos", &CurvedControls::camPos);
        f.Add("Mats", &CurvedControls::Mats);
        f.Add("cam", &CurvedControls::cam);
    }

    engine::Vector2 Offset{0.0f, 0.0f};
    float camPos = -20.0f;
    std::vector<engine::Ref<engine::Material>> Mats;
    engine::Ref<engine::Transform> cam;

protected:
    void OnDebugGui(engine::DebugGui& gui) override;

private:
    void DrawSliders(engine::DebugGui& gui);
    void Apply();
};
