/*
 * Turns a pointer click into calls of methods that are bound by name. Each binding is resolved
 * afresh through the component type registry, both at creation, where a failure is only logged,
 * and at click time. A click runs the bindings first, then the button's own event, then the one
 * shared by all buttons.
 */
#include "platform/core/Errors.h"
#include "platform/ui/Button.h"

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTree.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");

void Button::DescribeFields(FieldList<Button>& f) {
    f.Add("interactable", &Button::_interactable);
    f.Add("isDefault", &Button::_isDefault);
    f.Add("navigable", &Button::_navigable);
    f.Add("targetImage", &Button::_targetImage);
    f.Add("onClick", &Button::_onClick);
}

bool Button::IsInteractable() const {
    // The button's own state is tested first; the canvas groups are consulted only if it passes.
    return _interactable && IsActiveAndEnabled() && detail::GroupsAllowInteraction(Owner());
}

Image* Button::TargetImage() const {
    if (Image* image = _targetImage.Get()) return image;
    return GetComponent<Image>();
}

Component* Button::Resolve(const ButtonBinding& binding) const {
    Object* target = binding.target.Get();
    // A binding to a component never falls back to its siblings: if its type lacks the method, the
    // result is null.
    if (auto* component = dynamic_cast<Component*>(target))
        return ComponentTypes::HasMethod(*component, binding.method) ? component : nullptr;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        for (const auto& component : object->Components())
            if (component && !component->IsBeingDestroyed() && ComponentTypes::HasMethod(*component, binding.method))
                return component.get();
    }
    return nullptr;
}

void Button::ReportUnresolved(const ButtonBinding& binding) const {
    // This test must come first, since the other branch dereferences the target for its name.
    if (!binding.target) {
        Log::Error("The button '{0}' is bound to '{1}' on an object that does not exist.", Name(), binding.method);
    } else {
        Log::Error("The button '{0}' is bound to '{1}', which '{2}' does not list among its methods (DescribeMethods).",
                   Name(), binding.method, binding.target.Get()->Name());
    }
}

void Button::Call(const ButtonBinding& binding) const {
    Component* target = Resolve(binding);
    if (!target) {
        ReportUnresolved(binding);
        return;
    }
    RunGuarded(target->Id().Packed(), [&] { ComponentTypes::CallMethod(*target, binding.method); },
               [&](std::string_view what) { LifecycleAccess::ReportHookError(*target, binding.method, what); });
}

void Button::OnCreate() {
    for (const ButtonBinding& binding : _onClick)
        if (!Resolve(binding)) ReportUnresolved(binding);
}

void Button::OnPointerClick() {
    if (!IsInteractable()) return;
    // Copies, so that a bound method that rebinds this button does not disturb the loop.
    std::vector<ButtonBinding> bindings = _onClick;
    // Interactability was checked once above, so a binding that disables the button does not stop
    // the later ones.
    for (const ButtonBinding& binding : bindings) Call(binding);
    _clicked.RaiseGuarded(LifecycleAccess::HandlerGuard("Clicked"));
    AnyClicked().RaiseGuarded(LifecycleAccess::HandlerGuard("AnyClicked"), *this);
}

Event<Button&>& Button::AnyClicked() {
    // Created on the first call and shared by every button, so listeners tell buttons apart by the
    // argument.
    static Event<Button&> clicked;
    return clicked;
}

}  // namespace engine
