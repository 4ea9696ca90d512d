#include "level/ScoreBasedLevelCreatorTemplateSelector.h"

#include "level/Extensions.h"
#include "platform/scene/TypeRegistry.h"
#include "run/LevelManager.h"

ENGINE_REGISTER_COMPONENT(ScoreBasedLevelCreatorTemplateSelector, "ScoreBasedLevelCreatorTemplateSelector");

int ScoreBasedLevelCreatorTemplateSelector::Score() {
    Game::LevelManager* manager = Game::LevelManager::Instance();
    return manager ? manager->Score() : 0;
}

ICycleTile* ScoreBasedLevelCreatorTemplateSelector::GetSelectedTemplate() {
    const int score = Score();
    std::vector<CycleTile*> candidates;
    for (const auto& ref : _templates) {
        CycleTile* tile = ref.Get();
        if (!tile) continue;
        const std::vector<float> angles = tile->GetAnglesForScore(score);
        if (angles.empty()) continue;
        const float angle = Extensions::GetRandom(angles);
        engine::Vector3 euler = tile->GetTransform().LocalEulerAngles();
        tile->GetTransform().SetLocalEulerAngles({euler.x, euler.y, angle});
        candidates.push_back(tile);
    }
    if (candidates.empty()) return nullptr;
    return Extensions::GetRandom(candidates);
}
