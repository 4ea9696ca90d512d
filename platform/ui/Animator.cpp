/*
 * Plays one state at a time by writing its curves' values into the objects at or below the
 * animator. Enter selects a state and has Bind look up the targets once; each Advance then moves
 * the time on and Pose writes the values. Play only notes the wanted state, and the next Advance
 * enters it. The bound curves point into the clip asset or the state list, so they must be bound
 * again when that list changes.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

void Animator::DescribeFields(FieldList<Animator>& f) {
    f.Add("states", &Animator::_states);
    f.Add("defaultState", &Animator::_defaultState);
    f.Add("speed", &Animator::_speed);
}

ClipContent AnimatorState::Content() const {
    // A clip asset replaces the state's inline length, loop and curves as a whole; they are not
    // mixed. The result points to the curves without owning them.
    if (const AnimationClip* asset = clip.Get()) return asset->Content();
    return {length, loop, &curves};
}

// Compares hashes, not text, so the name must be the state's own name as it is hashed in Enter.
bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// ---- States

int Animator::FindState(int hash) const {
    // If two states share a name, the first one in the list is found.
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (StringToHash(_states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(AnimatorState state) {
    // Adding at the end keeps the current and pending indexes right. The new state does not start
    // by itself, even if the animator had none before.
    _states.push_back(std::move(state));
    Bind();  // the bound curves may have moved with the list
}

bool Animator::HasState(int stateHash) const { return FindState(stateHash) >= 0; }

void Animator::Play(int stateHash) {
    int index = FindState(stateHash);
    if (index < 0) {
        Log::Warning("The animator on '{0}' has no state with hash {1}; Play is ignored.", Name(), stateHash);
        return;
    }
    // The last Play before an Advance wins. Until that Advance, GetCurrentAnimatorStateInfo still
    // describes the old state. A Play with an unknown hash leaves an earlier request in place.
    _pending = index;
    _hasPending = true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) throw ArgumentOutOfRangeError("The animator on '" + Name() + "' has one layer; layer " + std::to_string(layer) + " does not exist.");
    AnimatorStateInfo info;
    // Without a current state the caller gets the default info.
    if (_current < 0) return info;
    const AnimatorState& state = _states[static_cast<std::size_t>(_current)];
    ClipContent content = state.Content();
    float duration = content.Duration();
    info.shortNameHash = _currentHash;
    info.length = duration;
    info.loop = content.loop;
    // The time is not wrapped or capped, so this goes past 1: after 0.75 s of a 0.3 s clip it is
    // 2.5, also when the clip does not loop.
    if (duration > 0.0f) info.normalizedTime = static_cast<float>(_time / duration);
    else info.normalizedTime = _updated ? 1.0f : 0.0f;  // nothing to play: done at the first advance
    return info;
}

// Starts the state from time 0, even if it is already the current one. An index of -1 leaves the
// animator without a state. Nothing is posed here; that happens in Advance.
void Animator::Enter(int stateIndex) {
    _current = stateIndex;
    _currentHash = stateIndex >= 0 ? StringToHash(_states[static_cast<std::size_t>(stateIndex)].name) : 0;
    _time = 0.0;
    _updated = false;
    Bind();
}

void Animator::OnEnable() {
    detail::UiRegistry::Get().animators.Add(this);
    // A Play requested before enabling is dropped, and each enabling starts again from the default
    // state.
    _hasPending = false;
    // With no default named, the first state is used, or -1 when the list is empty.
    int start = _defaultState.empty() ? (_states.empty() ? -1 : 0) : FindState(StringToHash(_defaultState));
    if (!_defaultState.empty() && start < 0) {
        Log::Warning("The animator on '{0}' has no default state '{1}'; it starts with its first state.", Name(), _defaultState);
        start = _states.empty() ? -1 : 0;
    }
    Enter(start);
}

// Only leaves the registry; the animated properties keep the values last written.
void Animator::OnDisable() { detail::UiRegistry::Get().animators.Remove(this); }

// ---- Advancing and posing

void Animator::Advance(float seconds) {
    // The switch comes before the time step, so a new state is first posed at this step's time,
    // not at 0.
    if (_hasPending) {
        _hasPending = false;
        Enter(_pending);
    }
    if (_current < 0) return;
    const AnimatorState& state = _states[static_cast<std::size_t>(_current)];
    // Both speeds multiply: 0.1 s at speed 2 in a state of speed 0.5 adds 0.1 s. A negative
    // product runs the state backwards and stops at 0.
    _time = std::max(0.0, _time + static_cast<double>(seconds) * _speed * state.speed);
    _updated = true;
    Pose();
}

// Maps the running time to a time within the clip. It needs a current state, which Advance has
// checked.
float Animator::ClipTime() const {
    ClipContent content = _states[static_cast<std::size_t>(_current)].Content();
    float duration = content.Duration();
    // An empty duration would make the fmod below NaN; time 0 still lets keys at 0 apply.
    if (duration <= 0.0f) return 0.0f;
    // A loop wraps: 0.75 s in a 0.3 s clip gives 0.15, and exactly 0.3 gives 0, the start again.
    if (content.loop) return static_cast<float>(std::fmod(_time, static_cast<double>(duration)));
    return std::min(static_cast<float>(_time), duration);
}

// Resolves paths and components of the current state ahead of time, so that Pose does no lookups.
// A curve that cannot be bound is skipped with a warning and the others still play. Objects or
// components added later are not picked up until the next Bind.
void Animator::Bind() {
    _bound.clear();
    if (_current < 0) return;
    const AnimatorState& state = _states[static_cast<std::size_t>(_current)];
    ClipContent content = state.Content();
    if (!content.curves) return;
    for (const AnimationCurve& curve : *content.curves) {
        Transform* target = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
        if (!target) {
            Log::Warning("The state '{0}' of the animator on '{1}' animates '{2}', which is not below it.", state.name, Name(), curve.path);
            continue;
        }
        BoundCurve bound;
        bound.curve = &curve;
        // An interpolation that is neither of these two leaves both flags off and plays as linear.
        bound.smooth = curve.interpolation == "smooth";
        bound.step = curve.interpolation == "step";
        bound.transform = Ref<Transform>(target);
        if (curve.property == "scale") {
            bound.property = Property::Scale;
        } else if (curve.property == "position") {
            bound.property = Property::Position;
        } else if (curve.property == "alpha") {
            bound.property = Property::Alpha;
            // Both are kept when present. Pose prefers the canvas group and turns to the widget
            // when there is no group.
            bound.group = Ref<CanvasGroup>(target->GetComponent<CanvasGroup>());
            bound.graphic = Ref<Graphic>(target->GetComponent<Graphic>());
            if (!bound.group && !bound.graphic) {
                Log::Warning("The state '{0}' of the animator on '{1}' animates the alpha of '{2}', which has no canvas group or widget.",
                             state.name, Name(), target->Name());
                continue;
            }
        } else if (curve.property == "blocksRaycasts") {
            bound.property = Property::BlocksRaycasts;
            bound.group = Ref<CanvasGroup>(target->GetComponent<CanvasGroup>());
            if (!bound.group) {
                Log::Warning("The state '{0}' of the animator on '{1}' animates whether '{2}' blocks clicks, which has no canvas group.",
                             state.name, Name(), target->Name());
                continue;
            }
        } else {
            Log::Warning("The state '{0}' of the animator on '{1}' animates '{2}', which is not a property an animator knows.",
                         state.name, Name(), curve.property);
            continue;
        }
        _bound.push_back(std::move(bound));
    }
}

void Animator::Pose() {
    float time = ClipTime();
    for (const BoundCurve& bound : _bound) {
        Transform* transform = bound.transform.Get();
        // The target may have gone since Bind, so it is checked on every pose.
        if (!transform) continue;
        AnimationValue value = bound.curve->Evaluate(time, bound.smooth, bound.step);
        // A curve without keys yields no numbers and leaves the property as it is.
        if (value.count == 0) continue;
        switch (bound.property) {
            case Property::Scale: {
                // One number scales all axes alike; two numbers set x and y and put z at 1.
                Vector3 scale = value.count == 1 ? Vector3(value[0]) : Vector3(value[0], value[1], value.count == 3 ? value[2] : 1.0f);
                transform->SetLocalScale(scale);
                break;
            }
            case Property::Position: {
                // Numbers the key does not give keep the object's present value, here z and below
                // y.
                float z = value.count == 3 ? value[2] : transform->LocalPosition().z;
                if (auto* rect = RectTransform::Of(*transform)) {
                    // Only z is meant to change here, so x and y are written back as they are; the
                    // anchored position then sets those two.
                    if (value.count == 3) transform->SetLocalPosition(Vector3(transform->LocalPosition().x, transform->LocalPosition().y, z));
                    rect->SetAnchoredPosition(Vector2(value[0], value.count > 1 ? value[1] : rect->AnchoredPosition().y));
                } else {
                    transform->SetLocalPosition(Vector3(value[0], value.count > 1 ? value[1] : transform->LocalPosition().y, z));
                }
                break;
            }
            case Property::Alpha:
                if (CanvasGroup* group = bound.group.Get()) {
                    group->SetAlpha(value[0]);
                } else if (Graphic* graphic = bound.graphic.Get()) {
                    // The colour is read back first so that only its alpha changes.
                    Color color = graphic->GetColor();
                    color.a = value[0];
                    graphic->SetColor(color);
                }
                break;
            case Property::BlocksRaycasts:
                // A number becomes a switch: 0.49 lets clicks through and 0.5 blocks them, so a
                // linear curve from 0 to 1 flips halfway.
                if (CanvasGroup* group = bound.group.Get()) group->SetBlocksRaycasts(value[0] >= 0.5f);
                break;
        }
    }
}

}  // namespace engine
