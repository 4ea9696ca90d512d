#pragma once
// ShowHidable: the base of every panel. A panel is visible exactly when its own object is
// active by itself; showing activates it (and its dependent objects), hiding deactivates
// them. An animator, when it has one, plays the states "Show" and "Hide"; the panel
// settles when that state has played to its end.
//
// Order of effects on a show: the object is activated, the when-enabled step runs
// (dependent objects activated, subclass additions), ShowStateChanged(true) is raised, the
// state becomes ShowAnimation; then (at once without animation) the state becomes Show,
// OnShowCompleted runs, the completion is called. On a hide: the state becomes
// HideAnimation; then (at once without animation) the object is deactivated, the
// when-disabled step runs, ShowStateChanged(false) is raised, the state becomes Hide,
// OnHideCompleted runs (animated hides only), the completion is called.
//
// Showing a panel whose object is active, or hiding one whose object is inactive, throws
// InvalidOperationError and changes nothing.
//
// The store utilities carry their own copy of the family (Tavrin::Store::ShowHidable,
// IShowHideable, ShowState, LateCall): distinct types with the same behaviour.

#include <functional>
#include <vector>

#include "base/LateCall.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Animator.h"

template <class Family>
class BasicShowHidable;

template <class Family>
class BasicShowHideable {
public:
    enum class ShowState { ShowAnimation = 0, Show = 1, HideAnimation = 2, Hide = 3 };
    using Action = std::function<void()>;
    using StateChanged = engine::Event<BasicShowHideable&, bool>;

    virtual ~BasicShowHideable() = default;
    virtual StateChanged& ShowStateChanged() = 0;
    virtual bool Showing() const = 0;
    virtual ShowState CurrentShowState() const = 0;
    virtual void Show(bool animate, Action onFinished) = 0;
    virtual void Hide(bool animate, Action onFinished) = 0;
};

template <class Family>
class BasicShowHidable : public engine::Behaviour, public BasicShowHideable<Family> {
public:
    using Interface = BasicShowHideable<Family>;
    using ShowState = typename Interface::ShowState;
    using Action = typename Interface::Action;

    static inline const int SHOW_HASH = engine::Animator::StringToHash("Show");
    static inline const int HIDE_HASH = engine::Animator::StringToHash("Hide");

    template <class T>
    static void DescribeFields(engine::FieldList<T>& f) {
        f.Add("anim", &BasicShowHidable::anim);
        f.Add("dependObjects", &BasicShowHidable::dependObjects);
    }

    // Raised whenever a state change activates (true) or deactivates (false) the panel.
    typename Interface::StateChanged& ShowStateChanged() final { return _showStateChanged; }
    // Whether the panel's own object is active by itself (its parents do not count).
    bool Showing() const final { return Owner().ActiveSelf(); }
    ShowState CurrentShowState() const final { return _currentShowState; }

    void Show(bool animate, Action completed) override;
    void Hide(bool animate, Action completed) override;
    // Hide(true) without a completion; close buttons are bound to it.
    void Exit() { Hide(true, nullptr); }

    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::SceneObject>> dependObjects;

protected:
    void SetShowing(bool showing);
    void SetCurrentShowState(ShowState state);

    virtual void OnShowCompleted() {}
    virtual void OnHideCompleted() {}
    // The when-enabled and when-disabled steps: subclasses call these first.
    void OnEnable() override;
    void OnDisable() override;

private:
    using LateCall_ = BasicLateCall<Family>;
    bool AnimationFinished(int stateHash) const;
    void CompleteShow(const Action& completed);
    void CompleteAnimatedHide(const Action& completed);

    typename Interface::StateChanged _showStateChanged;
    ShowState _currentShowState = ShowState::Hide;  // not stored with the scene
};

using IShowHideable = BasicShowHideable<GamePanelFamily>;
using ShowHidable = BasicShowHidable<GamePanelFamily>;
using ShowState = IShowHideable::ShowState;

namespace Tavrin::Store {
using IShowHideable = BasicShowHideable<StorePanelFamily>;
using ShowHidable = BasicShowHidable<StorePanelFamily>;
using ShowState = IShowHideable::ShowState;
}  // namespace Tavrin::Store

#include "base/ShowHidable.inl"
