#pragma once
// Where the ball lost a life: the tile and which of its obstacle groups, read off the run
// controller's queue when the loss is seen. The group the ball ran into is still the
// nearest one not yet passed (a group's marker stands at its obstacles' far end), so it
// is the queue's first.
//
//   if (auto place = Bot::PlaceOfHit(level)) log("lost at {0}, group {1} of {2}", place->tile, ...);

#include <optional>
#include <string>

#include "run/LevelManager.h"

namespace Bot {

struct HitPlace {
    std::string tile;  // the tile template's name
    int group = 0;     // 1 for the tile's nearest group
    int groups = 0;    // groups in the tile
};

std::optional<HitPlace> PlaceOfHit(const Game::LevelManager& level);

}  // namespace Bot
