#pragma once
// SelectableButton: a two-state button: a click raises Clicked; Selected switches on the
// objects of one list and off those of the other.

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerClickHandler.h"

class SelectableButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    static void DescribeFields(engine::FieldList<SelectableButton>& f) {
        f.Add("_selectedEffects", &SelectableButton::_selectedEffects);
        f.Add("_nonSelectedEffects", &SelectableButton::_nonSelectedEffects);
        f.Add("_selected", &SelectableButton::_selected);
    }

    engine::Event<SelectableButton&> Clicked;

    bool Selected() const { return _selected; }
    // True: the selected effects on and the others off; false: the reverse.
    void SetSelected(bool selected);

    void OnPointerClick() override { Clicked.Raise(*this); }

private:
    std::vector<engine::Ref<engine::SceneObject>> _selectedEffects;
    std::vector<engine::Ref<engine::SceneObject>> _nonSelectedEffects;
    bool _selected = false;
};
