#pragma once
// Pointer helpers for UI tests. A click reaches its widget when the button is released,
// which a scripted Click does one frame after the press: step two frames after it.
//
//   ClickOn(Script(), "PlayButton");
//   StepFrames(2);

#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/ScriptedInput.h"

namespace engine {
class SceneObject;
}

namespace testing_support {

// The centre of an object's rectangle on screen, in pixels (origin bottom-left). Fails
// the test (and returns (-1, -1)) when there is no active object of that name or it
// has no RectTransform.
engine::Vector2 ScreenCentreOf(std::string_view objectName);
engine::Vector2 ScreenCentreOf(const engine::SceneObject& object);

// Scripts a click at the centre of the named object.
void ClickOn(engine::ScriptedInput& script, std::string_view objectName);

}  // namespace testing_support
