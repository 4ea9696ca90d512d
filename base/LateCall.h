#pragma once
// LateCall: waits frame by frame until a condition holds, then calls back and removes
// itself (or the object it made for itself). Panels use it to wait for the end of their
// show and hide animations.
//
// The store utilities carry their own LateCall (Tavrin::Store::LateCall); the two are
// distinct types with the same behaviour, made from one template.

#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

template <class Family>
class BasicLateCall : public engine::Behaviour {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // A LateCall on `object`, or (no object) on a new object named "LateCall" that it owns.
    static BasicLateCall& Create(engine::SceneObject* object);

    // Evaluates `condition` at once and then once per frame; on its first true, calls
    // `onFinished` (if given) and removes this LateCall. Without a condition nothing happens.
    void Call(Condition condition, Action onFinished);
    // Stops waiting and removes this LateCall without calling back.
    void Cancel();

    bool IsMineObject() const { return _isMineObject; }

private:
    static engine::Routine Wait(Condition condition, Action finish);
    void Finish(const Action& onFinished);

    bool _isMineObject = false;
};

struct GamePanelFamily {};
using LateCall = BasicLateCall<GamePanelFamily>;

namespace Tavrin::Store {
struct StorePanelFamily {};
using LateCall = BasicLateCall<StorePanelFamily>;
}  // namespace Tavrin::Store
