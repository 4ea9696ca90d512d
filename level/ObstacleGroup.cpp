/*
 * Registers the marker by name; it adds no code of its own.
 */
#include "level/ObstacleGroup.h"

#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ObstacleGroup, "ObstacleGroup");
