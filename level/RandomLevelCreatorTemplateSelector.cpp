/*
 * Draws a random index into the list; an empty list, or a drawn entry whose template is gone,
 * gives null.
 */
#include "level/RandomLevelCreatorTemplateSelector.h"

#include "platform/core/Random.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(RandomLevelCreatorTemplateSelector, "RandomLevelCreatorTemplateSelector");

ICycleTile* RandomLevelCreatorTemplateSelector::GetSelectedTemplate() {
    if (_templates.empty()) return nullptr;
    return _templates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_templates.size())))].Get();
}
