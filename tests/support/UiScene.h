#pragma once
// Building small screens in UI tests:
//
//   auto& canvas = MakeCanvas();                                  // 1080 x 1920 reference
//   auto& play = MakeWidget("Play", canvas, {0.5f, 0.5f}, {400, 120}, {0, -300});
//   play.AddComponent<engine::Image>();
//   play.AddComponent<engine::Button>();

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"

namespace testing_support {

// A root object with a RectTransform, a Canvas and a CanvasScaler (1080 x 1920,
// matching width unless told otherwise).
engine::SceneObject& MakeCanvas(std::string name = "Canvas", float matchWidthOrHeight = 0.0f, int sortingOrder = 0);

// A UI object under `parent` anchored at one point (anchorMin = anchorMax = anchor),
// with the given size and anchored position.
engine::SceneObject& MakeWidget(std::string name, engine::SceneObject& parent, engine::Vector2 anchor,
                                engine::Vector2 size, engine::Vector2 position = {0.0f, 0.0f});

}  // namespace testing_support
