#pragma once
// ObstacleGroup: a marker in a tile whose world position stands for a group of obstacles.
// The run controller scores a point each time the player passes one.

#include "platform/scene/Behaviour.h"

class ObstacleGroup : public engine::Behaviour {};
