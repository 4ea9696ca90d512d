#pragma once
// Engine-internal: the state behind the scene model (the frame loop's behaviour list,
// pending starts, pending destroys, the memory of destroyed objects) and the lifecycle
// walkers that SceneObject, Behaviour and the frame loop share. Not for game code.

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Guarded.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class Scene;

struct TimedDestroy {
    ObjectId target;
    double dueTime;
};

struct WorldState {
    std::vector<Behaviour*> behaviours;  // frame order: creation order; null = removed
    // Beside each entry of `behaviours`: while it is live and started, kReady and its
    // type's FrameHook bits, else 0; so that a frame pass reads this dense list and
    // touches only the behaviours it calls.
    std::vector<std::uint8_t> ready;
    // Entries of `behaviours` that are null. The list is closed up once they are a quarter
    // of it: closing up touches every behaviour after the first hole, and a pass skips a
    // hole as cheaply as a behaviour without the pass's hook.
    std::size_t behaviourHoles = 0;
    int passDepth = 0;                   // > 0 while a frame pass walks `behaviours`
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<ObjectId> pendingDestroys;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<std::unique_ptr<Object>> graveyard;  // destroyed, memory not yet released
    std::vector<std::unique_ptr<Object>> releasing;  // the graveyard while it is released
};

WorldState& World();

struct LifecycleAccess {
    // ---- Hook calls: every hook goes through Call (RunGuarded, platform/core/Guarded.h),
    // which logs what escapes it (a ContentError goes on up: a mistake in content stops
    // the game instead of running half of it). Subscriptions made inside are filed under
    // the behaviour.
    template <class F>
    static void Call(Behaviour& behaviour, const char* hook, F&& body) {
        RunGuarded(behaviour.Id().Packed(), body, [&](std::string_view what) { ReportHookError(behaviour, hook, what); });
    }
    // "Type.hook on 'name' failed: what (scene 'Main', object 'Canvas/Panel/name')"
    static void ReportHookError(const Component& component, std::string_view hook, std::string_view what);

    // The guard for RaiseGuarded of an event that the engine raises: a handler runs for
    // its owner (what it subscribes is filed under that owner), what it throws is logged
    // with the owner, and the other handlers still run.
    static auto HandlerGuard(std::string_view event) {
        return [event](std::uint64_t owner, auto&& call) {
            RunGuarded(owner, call, [&](std::string_view what) { ReportHandlerError(owner, event, what); });
        };
    }
    static void ReportHandlerError(std::uint64_t ownerTag, std::string_view event, std::string_view what);

    // ---- Activation
    // Runs OnCreate once, when the component's object is active and not under construction.
    static void Awaken(Component& component);
    // Runs OnEnable or OnDisable when the behaviour's effective state differs from its last one.
    static void Sync(Behaviour& behaviour);
    // Recomputes ActiveInHierarchy of `object` and its descendants, dispatching hooks.
    // The walk stops below an object whose state has not changed, unless `wholeTree` (a
    // freshly built tree, whose inactive parts too must have their flags right for a later
    // activation).
    static void Propagate(SceneObject& object, bool wholeTree = false);
    // Hooks for a freshly built hierarchy (scene load, clone).
    static void DispatchConstructed(SceneObject& root);

    // ---- Frame passes
    static void RunPendingStarts();
    // Visits the live, started behaviours in frame order; with a FrameHook, only those
    // whose type has that hook of its own.
    template <class F>
    static void ForEachStarted(F&& visit) {
        ForEachReady(kReady, visit);
    }
    template <class F>
    static void ForEachStarted(FrameHook hook, F&& visit) {
        ForEachReady(hook, visit);
    }
    static void CompactBehaviours();
    // Brings the behaviour's entry of WorldState::ready up to date with its flags.
    static void MarkReady(Behaviour& behaviour);

private:
    static constexpr std::uint8_t kReady = 0x80;
    static std::uint8_t ReadyBits(const Behaviour& behaviour);
    template <class F>
    static void ForEachReady(std::uint8_t bits, F& visit) {
        WorldState& world = World();
        struct Depth {
            int& depth;
            Depth(int& d) : depth(d) { ++depth; }
            ~Depth() { --depth; }
        } depth(world.passDepth);
        const std::size_t count = world.behaviours.size();
        const std::uint64_t inWord = std::uint64_t{bits} * 0x0101010101010101u;
        for (std::size_t i = 0; i < count;) {
            // Most behaviours have no such hook: eight that have none are passed at once.
            // Read afresh each time, as a visit may start or stop a later behaviour.
            if (i % 8 == 0 && count - i >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, world.ready.data() + i, sizeof eight);
                if (!(eight & inWord)) {
                    i += 8;
                    continue;
                }
            }
            if (world.ready[i] & bits) {
                Behaviour* behaviour = world.behaviours[i];
                if (behaviour && behaviour->_live && behaviour->_started) visit(*behaviour);
            }
            ++i;
        }
    }

public:

    static void OnPhysicsStep(Behaviour& b) { Call(b, "OnPhysicsStep", [&] { b.OnPhysicsStep(); }); }
    static void OnUpdate(Behaviour& b) { Call(b, "OnUpdate", [&] { b.OnUpdate(); }); }
    static void OnLateUpdate(Behaviour& b) { Call(b, "OnLateUpdate", [&] { b.OnLateUpdate(); }); }
    static void OnDebugGui(Behaviour& b, DebugGui& gui) { Call(b, "OnDebugGui", [&] { b.OnDebugGui(gui); }); }
    static void OnApplicationPause(Behaviour& b, bool paused) {
        Call(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    }
    static void OnTriggerContact(Behaviour& b, Collider& other) {
        Call(b, "OnTriggerContact", [&] { b.OnTriggerContact(other); });
    }
    static void OnCollisionContact(Behaviour& b, const Collision& collision) {
        Call(b, "OnCollisionContact", [&] { b.OnCollisionContact(collision); });
    }

    // ---- Destruction
    static void DestroyObjectNow(SceneObject& object);
    static void DestroyComponentNow(Component& component);
    static void ProcessPendingDestroys();
    static void ReleaseGraveyard();
    // Destroys every object of `scenes`, also those that hooks create there meanwhile
    // (before the scenes themselves are freed).
    static void DestroyAllIn(const std::vector<Scene*>& scenes);
    // Destroys every object of every scene (engine shutdown).
    static void DestroyEverything();

    static void Register(Behaviour& behaviour);
    static void Unregister(Behaviour& behaviour);
};

}  // namespace engine
