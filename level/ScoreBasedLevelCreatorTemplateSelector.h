#pragma once
// ScoreBasedLevelCreatorTemplateSelector: offers only the templates allowed at the run's
// current score, each turned about the tube axis to one of its allowed angles first. Every
// allowed template is turned on every call, chosen or not; the rotation is written into the
// template itself, so the clone inherits it.

#include <vector>

#include "level/LevelCreatorTemplateSelector.h"
#include "platform/scene/Fields.h"

class ScoreBasedLevelCreatorTemplateSelector : public LevelCreatorTemplateSelector {
public:
    static void DescribeFields(engine::FieldList<ScoreBasedLevelCreatorTemplateSelector>& f) {
        f.Add("_templates", &ScoreBasedLevelCreatorTemplateSelector::_templates);
    }
    ICycleTile* GetSelectedTemplate() override;

private:
    // The run controller's current score, read at every use.
    static int Score();

    std::vector<engine::Ref<CycleTile>> _templates;
};
