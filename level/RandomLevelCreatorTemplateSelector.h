#pragma once
// RandomLevelCreatorTemplateSelector: every listed template has the same chance (one
// listed twice has twice the chance).

#include <vector>

#include "level/LevelCreatorTemplateSelector.h"
#include "platform/scene/Fields.h"

class RandomLevelCreatorTemplateSelector : public LevelCreatorTemplateSelector {
public:
    static void DescribeFields(engine::FieldList<RandomLevelCreatorTemplateSelector>& f) {
        f.Add("_templates", &RandomLevelCreatorTemplateSelector::_templates);
    }
    ICycleTile* GetSelectedTemplate() override;

private:
    std::vector<engine::Ref<CycleTile>> _templates;
};
