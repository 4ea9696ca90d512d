/*
 * Registers CanvasGroup as a component type and ties its settings to the keys that a scene file
 * uses.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::DescribeFields(FieldList<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::_alpha);
    f.Add("interactable", &CanvasGroup::_interactable);
    f.Add("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

}  // namespace engine
