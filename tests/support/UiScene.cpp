/*
 * Builds canvases and widgets that are laid out by the time they are returned, so a test can use
 * their rectangles without stepping a frame. Create the canvas first, since a widget needs its
 * parent.
 */
#include "tests/support/UiScene.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

engine::SceneObject& MakeCanvas(std::string name, float matchWidthOrHeight, int sortingOrder) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(std::move(name));
    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.SetMatchWidthOrHeight(matchWidthOrHeight);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.FitToScreen();
    return object;
}

engine::SceneObject& MakeWidget(std::string name, engine::SceneObject& parent, engine::Vector2 anchor,
                                engine::Vector2 size, engine::Vector2 position) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(std::move(name), &parent.GetTransform());
    // The cast holds because CreateWith<RectTransform> chose the transform's type.
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    // With both anchors at one point, the size is the widget's own and doesn't stretch with the
    // parent.
    rect.SetLayout(anchor, anchor, size, position);
    rect.ApplyLayout();
    return object;
}

}  // namespace testing_support
