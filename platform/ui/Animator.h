#pragma once
// Animator: plays one state at a time, each a clip (AnimationClip.h) that animates
// properties of its object and the objects below it. States are found by the hash of
// their name (StringToHash("Show")).
//
// Timing, all in scaled game time (a time scale of 0 freezes it):
//   - The animator advances once per frame, in the engine's animation step (after the
//     routines, before OnLateUpdate), by the frame time times `speed` times the state's
//     own speed, and then poses its objects.
//   - Play(hash) takes effect at that next advance: until then the current state info
//     still reports the previous state. The advance that takes it restarts the state at
//     time 0 and then advances it by that frame's time, so after n frames of dt the
//     normalized time is n * dt * speed / length.
//   - Normalized time is 1 after one full play of the clip and keeps growing after it;
//     a clip that does not loop holds its last pose, a looping one starts over.
//   - Each time the animator becomes active and enabled, it starts again from its
//     default state (defaultState, else the first) at time 0. `speed` is kept.
//   - Play with a hash that no state has logs a warning and changes nothing.
//
// In a scene file:
//   { "type": "Animator", "states": [ { "name": "Show", "clip": { "asset": "ui/PanelShow" } },
//                                     { "name": "Hide", "length": 0.3, "curves": [ ... ] } ] }

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/AnimationClip.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Transform;

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // a clip asset; without one, the inline clip below
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    float speed = 1.0f;
    static void DescribeFields(FieldList<AnimatorState>& f) {
        f.Add("name", &AnimatorState::name);
        f.Add("clip", &AnimatorState::clip);
        f.Add("length", &AnimatorState::length);
        f.Add("loop", &AnimatorState::loop);
        f.Add("curves", &AnimatorState::curves);
        f.Add("speed", &AnimatorState::speed);
    }
    ClipContent Content() const;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0.0f;  // 1.0 = one full play of the clip
    float length = 0.0f;          // seconds
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Behaviour {
public:
    static void DescribeFields(FieldList<Animator>& f);

    // A stable 32-bit hash of a state name (FNV-1a).
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    void Play(int stateHash);
    void Play(std::string_view stateName) { Play(StringToHash(stateName)); }
    bool HasState(int stateHash) const;

    // The current state of the only layer, 0; other layers are out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    const std::vector<AnimatorState>& States() const { return _states; }
    void AddState(AnimatorState state);

    // Advances by `seconds` of game time and poses the objects (the engine's animation step).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Property { Scale, Alpha, Position, BlocksRaycasts };
    struct BoundCurve {
        const AnimationCurve* curve = nullptr;
        Property property = Property::Scale;
        bool smooth = false;
        bool step = false;
        Ref<Transform> transform;
        Ref<CanvasGroup> group;
        Ref<Graphic> graphic;
    };

    int FindState(int hash) const;
    void Enter(int stateIndex);
    void Bind();
    void Pose();
    float ClipTime() const;

    std::vector<AnimatorState> _states;
    std::string _defaultState;
    float _speed = 1.0f;

    int _current = -1;
    int _currentHash = 0;
    double _time = 0.0;
    bool _updated = false;  // advanced since the state was entered
    bool _hasPending = false;
    int _pending = -1;
    std::vector<BoundCurve> _bound;
};

}  // namespace engine
