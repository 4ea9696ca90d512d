/*
 * Sets the orthographic size of the object's camera once, from the world size and, for a
 * horizontal fit, the screen's shape.
 */
#include "run/AutoCameraSizer.h"

#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(AutoCameraSizer, "AutoCameraSizer");

void AutoCameraSizer::Init() {
    if (_initialized) return;
    // The sizer belongs with its camera; an object made without one gets one.
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) camera = &Owner().AddComponent<engine::Camera>();
    _camera = camera;

    if (_mode == Mode::VerticalFit) {
        camera->SetOrthographicSize(WORLD_SIZE * 0.5f);
    } else {
        // The size is half the visible height. On a 1920 by 1080 screen the ratio is 0.5625 and
        // the size 2.8125.
        const float screenRatio = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
        camera->SetOrthographicSize(screenRatio * WORLD_SIZE * 0.5f);
    }
    _initialized = true;
}
