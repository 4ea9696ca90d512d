#pragma once
// ScoreBasedLevelCreatorTemplateSelector: offers only the templates allowed at the run's
// current score, each turned about the tube axis to one of its allowed angles first. Every
// allowed template is turned on every call, chosen or not; the rotation is written into the
// template itself, so the clone inherits it.
//
// A score that no template allows is a gap in the content. The score rises only as the
// player passes obstacle groups, which come with new tiles, so waiting for a better score
// would end the tube under the player: the selector offers the template it offered last
// (as it last stood) instead, and warns once per gap, naming the score and the object it
// sits on (the level streamer's). Before any template was allowed it offers none.
//
// The score comes from ScoreSource, which the run controller (above the level) sets when it
// is created; with no source, or none giving a score, it reads 0.

#include <vector>

#include "level/LevelCreatorTemplateSelector.h"
#include "platform/scene/Fields.h"

class ScoreBasedLevelCreatorTemplateSelector : public LevelCreatorTemplateSelector {
public:
    static void DescribeFields(engine::FieldList<ScoreBasedLevelCreatorTemplateSelector>& f) {
        f.Add("_templates", &ScoreBasedLevelCreatorTemplateSelector::_templates);
    }
    ICycleTile* GetSelectedTemplate() override;
    // The templates it chooses from, in the designer's order (a template may be listed
    // more than once).
    const std::vector<engine::Ref<CycleTile>>& Templates() const { return _templates; }

    // Where the run's current score is read, at every use; null reads 0.
    static inline int (*ScoreSource)() = nullptr;

private:
    static int Score() { return ScoreSource ? ScoreSource() : 0; }
    ICycleTile* BridgeGap(int score);

    std::vector<engine::Ref<CycleTile>> _templates;
    engine::Ref<CycleTile> _lastOffered;
    bool _gapReported = false;
};
