/*
 * Finds the tile above the level's current obstacle group and numbers that group among the tile's
 * own by depth, giving nothing when either is absent.
 */
#include "bot/HitReport.h"

#include <algorithm>
#include <vector>

#include "level/CycleTile.h"
#include "level/ObstacleGroup.h"
#include "platform/scene/SceneObject.h"

namespace Bot {

std::optional<HitPlace> PlaceOfHit(const Game::LevelManager& level) {
    ObstacleGroup* hit = level.CurrentObstacleGroup();
    if (!hit) return std::nullopt;
    CycleTile* tile = hit->GetComponentInParent<CycleTile>(true);
    if (!tile) return std::nullopt;
    std::vector<ObstacleGroup*> groups = tile->Owner().GetComponentsInChildren<ObstacleGroup>(true);
    // The lookup's order need not follow depth; groups at equal z keep the order it gave.
    std::stable_sort(groups.begin(), groups.end(), [](const ObstacleGroup* a, const ObstacleGroup* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    HitPlace place;
    place.tile = tile->Owner().Name();
    place.groups = static_cast<int>(groups.size());
    // The third of four sorted groups is at offset 2, so it is reported as 3.
    place.group = static_cast<int>(std::find(groups.begin(), groups.end(), hit) - groups.begin()) + 1;
    return place;
}

}  // namespace Bot
