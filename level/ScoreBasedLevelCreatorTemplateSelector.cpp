/*
 * Picks the next tile's template by score. One pass over the list rolls an angle for each template
 * the score allows and collects it, and a second roll picks among those collected. When none
 * qualify, BridgeGap falls back on the last pick.
 */
#include "level/ScoreBasedLevelCreatorTemplateSelector.h"

#include "level/Extensions.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ScoreBasedLevelCreatorTemplateSelector, "ScoreBasedLevelCreatorTemplateSelector");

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
        // A template listed twice is rolled twice, and the later angle holds for both entries.
        tile->GetTransform().SetLocalEulerAngles({euler.x, euler.y, angle});
        candidates.push_back(tile);
    }
    if (candidates.empty()) return BridgeGap(score);
    // Ends the gap, so the next one is warned about again.
    _gapReported = false;
    CycleTile* chosen = Extensions::GetRandom(candidates);
    _lastOffered = engine::Ref<CycleTile>(chosen);
    return chosen;
}

ICycleTile* ScoreBasedLevelCreatorTemplateSelector::BridgeGap(int score) {
    CycleTile* last = _lastOffered.Get();
    if (!_gapReported) {
        _gapReported = true;
        if (last)
            engine::Log::Warning("No tile template of '{0}' allows the score {1}; the tube goes on with '{2}', the last one allowed.",
                                 Owner().Name(), score, last->Name());
        else
            engine::Log::Warning("No tile template of '{0}' allows the score {1}; no tile is added until one does.",
                                 Owner().Name(), score);
    }
    // Null before any pick, which makes the level streamer end its step and ask again next frame.
    return last;
}
