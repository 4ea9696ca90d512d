/*
 * Turns scene objects into screen points and scripted clicks. A missing object or RectTransform is
 * reported with ADD_FAILURE, which fails the test but lets it run on, so a point is returned even
 * then.
 */
#include "tests/support/UiInput.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

engine::Vector2 ScreenCentreOf(const engine::SceneObject& object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    if (!rect) {
        ADD_FAILURE() << "'" << object.Name() << "' has no RectTransform";
        return {-1.0f, -1.0f};
    }
    // Applied now, so that layout changes made since the last frame count.
    rect->ApplyLayout();
    auto corners = rect->WorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 260) give
    // (200, 230).
    return (engine::Vector2(corners[0]) + engine::Vector2(corners[2])) * 0.5f;
}

engine::Vector2 ScreenCentreOf(std::string_view objectName) {
    engine::SceneObject* object = engine::SceneObject::Find(objectName);
    if (!object) {
        ADD_FAILURE() << "no active object named '" << std::string(objectName) << "'";
        return {-1.0f, -1.0f};
    }
    return ScreenCentreOf(*object);
}

void ClickOn(engine::ScriptedInput& script, std::string_view objectName) {
    if (!engine::SceneObject::Find(objectName)) ADD_FAILURE() << "no active object named '" << std::string(objectName) << "'";
    script.ClickOn(objectName);
}

}  // namespace testing_support
