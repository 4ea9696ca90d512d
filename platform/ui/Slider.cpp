/*
 * Turns pointer input and key steps into a value from 0 to 1 and shows it through the anchors of
 * two other rectangles. OnUpdate starts a drag on a press that PressedHere accepts, then sends the
 * pointer's x through ValueAt to SetValue. StepKey ends in SetValue too, which places the parts
 * before it raises the event, so listeners find them moved.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider, "Slider");

void Slider::DescribeFields(FieldList<Slider>& f) {
    f.Add("value", &Slider::_value);
    f.Add("fillRect", &Slider::_fillRect);
    f.Add("handleRect", &Slider::_handleRect);
}

void Slider::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _value) return;
    _value = value;
    Place();
    ValueChanged.Raise(_value);
}

void Slider::StepKey(int direction) {
    if (direction == 0) return;
    // The 1e-3 makes a value a rounding error off a grid point count as on it, or a step could
    // land where it began. From 0.47, up gives 0.5 and down 0.4; from 0.5, up gives 0.6.
    const float steps = _value * static_cast<float>(KEY_STEPS);
    // The next grid point that way; a value between points goes to the neighbouring one.
    const float next = direction > 0 ? std::floor(steps + 1e-3f) + 1.0f : std::ceil(steps - 1e-3f) - 1.0f;
    SetValue(next / static_cast<float>(KEY_STEPS));
}

void Slider::SetParts(RectTransform* fill, RectTransform* handle) {
    _fillRect = Ref<RectTransform>(fill);
    _handleRect = Ref<RectTransform>(handle);
    Place();
}

// With a track 200 wide starting at x = 100, a pointer at 150 gives 0.25. Without a width to
// divide by, the current value stands.
float Slider::ValueAt(float screenX) const {
    const RectTransform* track = RectTransform::Of(GetTransform());
    if (!track) return _value;
    const Rect rect = track->WorldRect();
    if (rect.width <= 0.0f) return _value;
    return std::clamp((screenX - rect.x) / rect.width, 0.0f, 1.0f);
}

// The press counts when a click at its point would reach this slider (not a pop-up over
// it), its track or one of its parts.
bool Slider::PressedHere(Vector2 point) const {
    // Walks up from the object hit, so that a hit on a child such as the handle finds the slider.
    for (SceneObject* target = EventSystem::ClickTargetAt(point); target;) {
        if (target == &Owner()) return true;
        Transform* parent = target->GetTransform().Parent();
        target = parent ? &parent->Owner() : nullptr;
    }
    return false;
}

void Slider::OnUpdate() {
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began && PressedHere(touch.position)) {
            _dragging = true;
            _finger = touch.fingerId;
        }
        // The value is set before the phase is checked, so the place where the finger lifts
        // counts.
        if (_dragging && _finger == touch.fingerId) {
            SetValue(ValueAt(touch.position.x));
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) _dragging = false;
        }
        return;
    }
    if (_dragging && _finger >= 0) _dragging = false;  // the finger has gone
    if (Input::MouseButtonDown(0) && PressedHere(Input::MousePosition())) {
        _dragging = true;
        _finger = -1;
    }
    if (!_dragging) return;
    SetValue(ValueAt(Input::MousePosition().x));
    if (!Input::MouseButton(0)) _dragging = false;
}

// Only anchors are set: at 0.25 the fill spans a quarter of its parent's width, plus its own size
// delta.
void Slider::Place() {
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchors({0.0f, 0.0f}, {_value, 1.0f});
    }
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchors({_value, 0.5f}, {_value, 0.5f});
    }
}

}  // namespace engine
