/*
 * Registers a component that adds no behaviour of its own.
 */
#include "tools/GradientTest.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(GradientTest, "GradientTest");
