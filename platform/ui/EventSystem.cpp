#include "platform/core/Errors.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/core/Guarded.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTree.h"

namespace engine {
namespace {

bool IsUsableHandler(Component& component) {
    if (component.IsBeingDestroyed() || !dynamic_cast<PointerClickHandler*>(&component)) return false;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // A handler that is not a Behaviour has no enabled state to ask for, so it counts as usable.
    return !behaviour || behaviour->IsActiveAndEnabled();
}

// Disabled handlers count here: they still make this the handler object, so the search does not
// climb past it to a parent. Whether it can act is left to CanTakeClick.
bool HasHandler(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (component && !component->IsBeingDestroyed() && dynamic_cast<PointerClickHandler*>(component.get())) return true;
    return false;
}

bool CanTakeClick(const SceneObject& object) {
    bool usable = false;
    for (const auto& component : object.Components()) {
        if (!component) continue;
        // One Button that is not interactable vetoes the whole object, even when another handler
        // on it is usable, so the loop cannot stop at the first usable one.
        if (auto* button = dynamic_cast<Button*>(component.get()); button && !button->IsBeingDestroyed() && !button->IsInteractable())
            return false;
        usable = usable || IsUsableHandler(*component);
    }
    return usable && detail::GroupsAllowInteraction(object);
}

// The search for the topmost clickable object under a point.
struct Raycast {
    Vector2 point;
    SceneObject* target = nullptr;
    bool decided = false;  // a target was found, or a solid widget stopped the search
    bool anyHit = false;

    // Walks depth first with the last child first and tests an object after its children, so what
    // lies on top is tried first. blocksRaycasts is passed by value: a group switches it off for
    // its own subtree and leaves siblings alone, and no group further down can switch it on again.
    void Visit(SceneObject& object, bool blocksRaycasts) {
        if (!object.ActiveInHierarchy()) return;
        if (const RectTransform* rect = RectTransform::Of(object.GetTransform())) {
            for (CanvasGroup* group : rect->UiParts().groups)
                if (group->IsActiveAndEnabled() && !group->BlocksRaycasts()) blocksRaycasts = false;
        } else {
            for (const auto& component : object.Components()) {
                auto* group = dynamic_cast<CanvasGroup*>(component.get());
                if (group && group->IsActiveAndEnabled() && !group->BlocksRaycasts()) blocksRaycasts = false;
            }
        }
        const auto& children = object.GetTransform().Children();
        for (auto child = children.rbegin(); child != children.rend() && !decided; ++child) Visit((*child)->Owner(), blocksRaycasts);
        if (decided || !blocksRaycasts || !HitsWidget(object)) return;
        // Set before the handler is looked for, so a hit counts even when it ends without a
        // target. The search stops early only after a hit, so stopping never hides one.
        anyHit = true;
        SceneObject* handler = &object;
        while (handler && !HasHandler(*handler)) {
            Transform* parent = handler->GetTransform().Parent();
            handler = parent ? &parent->Owner() : nullptr;
        }
        if (!handler) {
            decided = true;  // a solid widget: the click goes nowhere
        } else if (CanTakeClick(*handler)) {
            // A handler that cannot take the click leaves decided false, and the walk goes on to
            // the widgets beneath.
            target = handler;
            decided = true;
        }
    }

    bool HitsWidget(const SceneObject& object) const {
        const RectTransform* rect = RectTransform::Of(object.GetTransform());
        if (!rect) return false;
        for (const Graphic* graphic : rect->UiParts().graphics)
            if (graphic->IsActiveAndEnabled() && graphic->RaycastTarget() && rect->ContainsWorldPoint(point)) return true;
        return false;
    }
};

// The scratch lists below (function-local statics) are kept from call to call, so that a
// click or a key costs no allocation. None of them is re-entrant: no user code runs while
// one is filled and read, and a function that uses one must not be called from such code.
Raycast Cast(Vector2 point) {
    static std::vector<Canvas*> canvases;  // scratch, not re-entrant (above)
    detail::CollectRootCanvases(canvases);
    Raycast raycast{point};
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend() && !raycast.decided; ++canvas)
        raycast.Visit((*canvas)->Owner(), true);
    return raycast;
}

// The default buttons that can take a click, topmost first (the order of Raycast).
void CollectDefaultButtons(SceneObject& object, std::vector<Button*>& out) {
    if (!object.ActiveInHierarchy()) return;
    const auto& children = object.GetTransform().Children();
    // Children come before the object's own buttons, last child first, to match the order in which
    // Visit tries them.
    for (auto child = children.rbegin(); child != children.rend(); ++child) CollectDefaultButtons((*child)->Owner(), out);
    for (const auto& component : object.Components()) {
        auto* button = dynamic_cast<Button*>(component.get());
        if (button && !button->IsBeingDestroyed() && button->IsDefault() && button->IsInteractable()) out.push_back(button);
    }
}

// The midpoint of two opposite corners is the centre even when the rectangle is rotated: (10, 20)
// and (110, 60) give (60, 40). Without a RectTransform the object's position stands in.
Vector2 CentreOf(const SceneObject& object) {
    const RectTransform* rect = RectTransform::Of(object.GetTransform());
    if (!rect) return Vector2(object.GetTransform().Position());
    auto corners = rect->WorldCorners();
    return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
}

// ---- Focus

struct FocusState {
    Ref<SceneObject> focused;
    Ref<SceneObject> before;  // where the focus was when it last had to leave its button
    bool shown = false;
};

FocusState& Focus() {
    static FocusState state;
    return state;
}

// A live slider on the object, which the focus rests on as on a button.
Slider* SliderOn(SceneObject& object) {
    Slider* slider = object.GetComponent<Slider>();
    return slider && !slider->IsBeingDestroyed() && slider->IsActiveAndEnabled() ? slider : nullptr;
}

// Whether a key's focus may rest on this object now: a navigable button that can take a
// click, or a slider, that a click at its centre reaches.
bool Reachable(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    Button* button = object.GetComponent<Button>();
    if (button ? !button->Navigable() || !button->IsInteractable() : !SliderOn(object)) return false;
    return EventSystem::ClickTargetAt(CentreOf(object)) == &object;
}

void CollectButtons(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    Button* button = object.GetComponent<Button>();
    if ((button ? !button->IsBeingDestroyed() : SliderOn(object) != nullptr) && Reachable(object))
        out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) CollectButtons(child->Owner(), out);
}

// The buttons of the panel on top, in reading order: rows from the top of the screen
// down (centres less than half the smaller height apart share a row), each left to right.
// The list is a scratch list (not re-entrant, see Cast): valid until the next call.
const std::vector<SceneObject*>& ReachableButtons() {
    static std::vector<Canvas*> canvases;
    static std::vector<SceneObject*> buttons;
    detail::CollectRootCanvases(canvases);
    buttons.clear();
    for (Canvas* canvas : canvases) CollectButtons(canvas->Owner(), buttons);
    auto height = [](const SceneObject* o) { return RectTransform::Of(o->GetTransform())->WorldRect().height; };
    std::stable_sort(buttons.begin(), buttons.end(), [&](const SceneObject* a, const SceneObject* b) {
        Vector2 ca = CentreOf(*a), cb = CentreOf(*b);
        if (std::abs(ca.y - cb.y) > 0.5f * std::min(height(a), height(b))) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return buttons;
}

// The nearest button from `from` in the direction `way`: distance along it, and twice
// the distance across it, so that a button in line wins over a closer one off to a side.
// Of two about as near (a row below a centred button), the first in reading order.
SceneObject* NearestToward(const SceneObject& from, Vector2 way, const std::vector<SceneObject*>& buttons) {
    const Vector2 start = CentreOf(from);
    SceneObject* best = nullptr;
    float bestScore = 0.0f;
    for (SceneObject* candidate : buttons) {
        if (candidate == &from) continue;
        Vector2 offset = CentreOf(*candidate) - start;
        float along = glm::dot(offset, way);
        float across = std::abs(offset.x * way.y - offset.y * way.x);
        if (along <= 1.0f || across > 2.0f * along + 1.0f) continue;  // not that way (a cone of 63 degrees each side)
        float score = along + 2.0f * across;
        if (!best || score < bestScore - 0.5f) best = candidate, bestScore = score;
    }
    return best;
}

// Where the focus starts on a panel: its default button, else its first.
SceneObject* StartingButton(const std::vector<SceneObject*>& buttons) {
    for (SceneObject* object : buttons)
        if (Button* button = object->GetComponent<Button>(); button && button->IsDefault()) return object;
    return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

SceneObject* EventSystem::Focused() {
    FocusState& focus = engine::Focus();
    return focus.shown ? focus.focused.Get() : nullptr;
}

void EventSystem::Focus(SceneObject& button) {
    engine::Focus().focused = Ref<SceneObject>(&button);
    engine::Focus().shown = true;
}

SceneObject* EventSystem::ClickTargetAt(Vector2 screenPoint) { return Cast(screenPoint).target; }

bool EventSystem::IsPointerOverWidget(Vector2 screenPoint) { return Cast(screenPoint).anyHit; }

bool EventSystem::ClickAt(Vector2 screenPoint) {
    SceneObject* target = ClickTargetAt(screenPoint);
    if (!target) return false;
    SendClick(*target);
    return true;
}

void EventSystem::SendClick(SceneObject& target) {
    // Handlers may add, remove or destroy components: walk a snapshot, re-checked per call.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target.Components())
        if (component && dynamic_cast<PointerClickHandler*>(component.get())) handlers.emplace_back(component.get());
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.Get();
        if (!component || !IsUsableHandler(*component)) continue;
        RunGuarded(component->Id().Packed(), [&] { dynamic_cast<PointerClickHandler*>(component)->OnPointerClick(); },
                   [&](std::string_view what) { LifecycleAccess::ReportHookError(*component, "OnPointerClick", what); });
    }
}

bool EventSystem::Submit() {
    // Scratch, not re-entrant (see Cast): the click is sent last, once they are read.
    static std::vector<Canvas*> canvases;
    static std::vector<Button*> buttons;
    detail::CollectRootCanvases(canvases);
    buttons.clear();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) CollectDefaultButtons((*canvas)->Owner(), buttons);
    for (Button* button : buttons) {
        SceneObject& object = button->Owner();
        if (ClickTargetAt(CentreOf(object)) != &object) continue;  // covered
        SendClick(object);
        return true;
    }
    return false;
}

// ---- Pointers and keys

void EventSystem::ProcessSubmit() {
    FocusState& focus = engine::Focus();
    const bool tab = Input::KeyDown(Key::Tab);
    Vector2 way(0.0f);
    if (Input::KeyDown(Key::Left)) way = {-1.0f, 0.0f};
    else if (Input::KeyDown(Key::Right)) way = {1.0f, 0.0f};
    else if (Input::KeyDown(Key::Up)) way = {0.0f, 1.0f};
    else if (Input::KeyDown(Key::Down)) way = {0.0f, -1.0f};
    // On a slider, left and right move its value instead of the focus.
    if (SceneObject* at = Focused(); at && way.x != 0.0f && Reachable(*at)) {
        if (Slider* slider = SliderOn(*at)) {
            slider->StepKey(way.x > 0.0f ? 1 : -1);
            way = Vector2(0.0f);
        }
    }
    const bool move = tab || way != Vector2(0.0f);

    if (focus.shown || move) {
        SceneObject* at = focus.focused.Get();
        const bool stays = at && Reachable(*at);
        if (!stays || move) {
            const std::vector<SceneObject*>& buttons = ReachableButtons();
            if (!stays) {
                // The first key shows the focus where it starts, or the panel changed: back
                // to where it was before a pop-up or a sub-panel took it, else the start.
                SceneObject* back = focus.before.Get();
                if (focus.focused) focus.before = focus.focused;
                at = back && Reachable(*back) ? back : StartingButton(buttons);
            } else if (tab) {
                auto here = std::find(buttons.begin(), buttons.end(), at);
                const auto count = static_cast<std::ptrdiff_t>(buttons.size());
                std::ptrdiff_t index = here - buttons.begin() + (Input::KeyHeld(Key::Shift) ? count - 1 : 1);
                at = buttons[static_cast<std::size_t>(index % count)];
            } else if (SceneObject* next = NearestToward(*at, way, buttons)) {
                at = next;
            }
            focus.focused = Ref<SceneObject>(at);
            focus.shown = at != nullptr || focus.shown;
        }
    }

    if (!Input::KeyDown(Key::Enter)) return;
    if (SceneObject* focused = Focused(); focused && Reachable(*focused)) {
        if (!SliderOn(*focused)) SendClick(*focused);  // Enter leaves a slider as it is
    } else {
        Submit();
    }
}

// Returns the slot already held by this finger with its stored press intact, otherwise claims one
// with an empty press. The whole array is searched before a free slot is taken, since the finger's
// own slot may come after a free one.
EventSystem::Pointer& EventSystem::Slot(int fingerId) {
    Pointer* free = nullptr;
    for (Pointer& pointer : _touches) {
        if (pointer.used && pointer.fingerId == fingerId) return pointer;
        if (!pointer.used && !free) free = &pointer;
    }
    Pointer& slot = free ? *free : _touches.back();  // more fingers than slots: reuse the last
    slot = Pointer{true, fingerId, {}};
    return slot;
}

// Replaces any earlier press; pressing where there is no target stores an empty reference, and the
// release then does nothing.
void EventSystem::Press(Pointer& pointer, Vector2 position) { pointer.pressed = Ref<SceneObject>(ClickTargetAt(position)); }

void EventSystem::Release(Pointer& pointer, Vector2 position) {
    SceneObject* pressed = pointer.pressed.Get();
    // Cleared before the click is sent, so one press gives at most one click whatever the handler
    // does.
    pointer.pressed.Reset();
    if (pressed && ClickTargetAt(position) == pressed) SendClick(*pressed);
}

void EventSystem::ProcessPointers() {
    // A pointer takes over from the keys: the focus hides until a key moves it again.
    if (Input::MouseButtonDown(0) || Input::TouchCount() > 0) engine::Focus() = FocusState{};
    if (Input::MouseButtonDown(0)) Press(_mouse, Input::MousePosition());
    if (Input::MouseButtonUp(0)) Release(_mouse, Input::MousePosition());

    int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        Touch touch = Input::GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began: Press(Slot(touch.fingerId), touch.position); break;
            case TouchPhase::Ended: {
                bool known = false;
                for (const Pointer& pointer : _touches) known = known || (pointer.used && pointer.fingerId == touch.fingerId);
                Pointer& pointer = Slot(touch.fingerId);
                if (!known) Press(pointer, touch.position);  // began and ended within one frame
                Release(pointer, touch.position);
                pointer.used = false;
                break;
            }
            case TouchPhase::Canceled: Slot(touch.fingerId) = Pointer{}; break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: break;
        }
    }
}

void EventSystem::Reset() {
    engine::Focus() = FocusState{};
    _mouse = Pointer{};
    _touches.fill(Pointer{});
}

}  // namespace engine
