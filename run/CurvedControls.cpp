/*
 * Draws a slider panel and, in the same GUI callback, pushes its values out to the materials and
 * the camera transform. The component's public fields are the only state the two steps share.
 */
#include "run/CurvedControls.h"

#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/DebugGui.h"

ENGINE_REGISTER_COMPONENT(CurvedControls, "CurvedControls");

namespace {
constexpr float LABEL_WIDTH = 100.0f;
constexpr float RESET_WIDTH = 30.0f;
}  // namespace

// Drawing comes first because it writes the fields that Apply reads, so a drag takes effect in the
// same pass.
void CurvedControls::OnDebugGui(engine::DebugGui& gui) {
    DrawSliders(gui);
    Apply();
}

void CurvedControls::DrawSliders(engine::DebugGui& gui) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A 5-pixel margin on each side: a 1024-wide screen gives an area 1014 wide.
    gui.BeginArea({5.0f, 5.0f, width - 10.0f, height - 10.0f});

    gui.BeginRow();
    gui.Label("xOffset", LABEL_WIDTH);
    Offset.x = gui.HorizontalSlider(Offset.x, -20.0f, 20.0f);
    // Tested after the slider has stored its value, so a press overrides it.
    if (gui.Button("0", RESET_WIDTH)) Offset.x = 0.0f;
    gui.EndRow();

    gui.BeginRow();
    gui.Label("yOffset", LABEL_WIDTH);
    Offset.y = gui.HorizontalSlider(Offset.y, -20.0f, 20.0f);
    if (gui.Button("0", RESET_WIDTH)) Offset.y = 0.0f;
    gui.EndRow();

    gui.BeginRow();
    gui.Label("Cam pos", LABEL_WIDTH);
    camPos = gui.HorizontalSlider(camPos, -40.0f, 30.0f);
    gui.EndRow();

    gui.EndArea();
}

void CurvedControls::Apply() {
    // A development aid: a slot left empty in the scene is skipped rather than stopping
    // the overlay.
    for (const engine::Ref<engine::Material>& material : Mats)
        if (material) material->SetVector("_QOffset", {Offset.x, Offset.y, 0.0f, 0.0f});
    if (engine::Transform* transform = cam.Get()) {
        // Starting from the current position keeps x and y; only z is forced, even when no slider
        // was touched.
        engine::Vector3 position = transform->Position();
        position.z = camPos;
        transform->SetPosition(position);
    }
}
