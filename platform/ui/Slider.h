#pragma once
// Slider: a horizontal control for a value from 0 to 1. Its object is the track (a
// RectTransform with an Image that takes pointer hits); `fillRect` grows from the track's
// left edge to the value and `handleRect` sits at it. A press on the track (the mouse's
// primary button or a first finger) that a click there would reach sets the value under
// the pointer, and dragging moves it until the press ends, wherever the pointer goes;
// Step moves it by a share. The keys' focus rests on a slider as on a button: there the
// left and right arrows (a controller's d-pad) move it a key step (EventSystem.h).
//
//   { "type": "Slider", "value": 0.5, "fillRect": { "ref": 31 }, "handleRect": { "ref": 32 } }
//
// ValueChanged is raised with the new value whenever the value changes (not when it is
// set to the one it has).

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerClickHandler.h"

namespace engine {

class RectTransform;

class Slider : public Behaviour, public PointerClickHandler {
public:
    static void DescribeFields(FieldList<Slider>& f);

    Event<float> ValueChanged;

    float Value() const { return _value; }
    // Clamped to 0..1; moves the fill and the handle.
    void SetValue(float value);
    void Step(float share) { SetValue(_value + share); }
    // One key step up (direction > 0) or down, onto the grid of KEY_STEPS steps across the
    // track, so that keys from anywhere come to the middle exactly.
    static constexpr int KEY_STEPS = 10;
    void StepKey(int direction);
    bool Dragging() const { return _dragging; }
    void SetParts(RectTransform* fill, RectTransform* handle);

    // The value that a pointer at this screen x stands for on the track.
    float ValueAt(float screenX) const;

    // The press does the work (OnUpdate); a click is where it ends.
    void OnPointerClick() override {}

protected:
    void OnEnable() override { Place(); }
    void OnUpdate() override;

private:
    void Place();
    bool PressedHere(Vector2 point) const;

    float _value = 0.5f;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    bool _dragging = false;
    int _finger = -1;  // the finger that drags, or -1 for the mouse
};

}  // namespace engine
