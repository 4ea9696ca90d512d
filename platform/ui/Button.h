#pragma once
// Button: a clickable widget. A click runs the methods that content bound to it, in list
// order, then raises Clicked. A scene file binds a method of a game component by naming
// the component (or its object) and the method, which the component's type lists in its
// DescribeMethods (platform/scene/Methods.h):
//
//   { "type": "Button", "targetImage": { "ref": 12 },
//     "onClick": [ { "target": { "ref": 40 }, "method": "OnClickPlay" } ] }
//
// A target that is a scene object means the first of its components whose type lists the
// method. A binding that cannot be called (no such method, target destroyed) logs an
// error when the button is created and again when it is clicked; a method that throws is
// logged with its object and name, and the remaining bindings still run.
//
// A button takes clicks while it is interactable (its own flag, its enabled flag, its
// object's activity and every canvas group above it); the event system passes a click
// through a button that does not to whatever lies below it.
//
// A designer marks the button that the Enter key (and a controller's A) should press on
// its panel with "isDefault": true, such as a panel's play, continue or OK button; the
// event system's Submit (platform/ui/EventSystem.h) finds it. Keys and a controller move
// a focus between the buttons of the panel on top; "navigable": false leaves a button out
// of it (one that a key of its own presses, such as the in-run pause button, so that the
// arrow keys keep steering during a run).

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerClickHandler.h"

namespace engine {

class Image;

struct ButtonBinding {
    Ref<Object> target;  // a component, or a scene object
    std::string method;
    static void DescribeFields(FieldList<ButtonBinding>& f) {
        f.Add("target", &ButtonBinding::target);
        f.Add("method", &ButtonBinding::method);
    }
};

class Button : public Behaviour, public PointerClickHandler {
public:
    static void DescribeFields(FieldList<Button>& f);

    Event<>& Clicked() { return _clicked; }
    // Raised after any button's click was handled, with that button (a game's click sound
    // listens here).
    static Event<Button&>& AnyClicked();

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Whether Submit presses this button when its panel is the one on top.
    bool IsDefault() const { return _isDefault; }
    void SetDefault(bool isDefault) { _isDefault = isDefault; }
    // Whether the focus of keys and controllers can move to it.
    bool Navigable() const { return _navigable; }
    void SetNavigable(bool navigable) { _navigable = navigable; }
    // Whether a click would reach it now.
    bool IsInteractable() const;

    // The image that shows the button (callers swap its sprite): the targetImage field,
    // else the Image on the button's own object, else null.
    Image* TargetImage() const;
    void SetTargetImage(Ref<Image> image) { _targetImage = image; }

    std::vector<ButtonBinding>& Bindings() { return _onClick; }

    void OnPointerClick() override;

protected:
    void OnCreate() override;

private:
    void Call(const ButtonBinding& binding) const;
    Component* Resolve(const ButtonBinding& binding) const;
    void ReportUnresolved(const ButtonBinding& binding) const;

    bool _interactable = true;
    bool _isDefault = false;
    bool _navigable = true;
    Ref<Image> _targetImage;
    std::vector<ButtonBinding> _onClick;
    Event<> _clicked;
};

}  // namespace engine
