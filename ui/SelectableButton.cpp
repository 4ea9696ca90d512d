/*
 * Switches two lists of objects in opposite directions, skipping empty references, and then
 * records the state.
 */
#include "ui/SelectableButton.h"

#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(SelectableButton, "SelectableButton");

// An unchanged state is still applied again.
void SelectableButton::SetSelected(bool selected) {
    for (const auto& effect : _selectedEffects)
        if (effect) effect->SetActive(selected);
    for (const auto& effect : _nonSelectedEffects)
        if (effect) effect->SetActive(!selected);
    _selected = selected;
}
