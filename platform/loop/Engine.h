#pragma once
// Engine: the frame loop. One frame, in this order:
//
//   1. Input          the backend's events since the last frame (and pause/quit requests)
//   2. Start          pending OnStart calls (also of behaviours that those create)
//   3. Physics        zero or more fixed steps from an accumulator of scaled time (at
//                     most Time::MaximumDeltaTime() of it a frame); each:
//                     OnPhysicsStep for all, then detection and the contact hooks
//   4. Update         OnUpdate for all
//   5. Routines       routines waiting for the next frame, a time or a condition resume;
//                     then scheduled calls (Invoke) that are due
//   5b. Animation     animators advance by the frame time (engine modules)
//   6. LateUpdate     OnLateUpdate for all
//   7. Draw           rendering, UI and the debug overlay (OnDebugGui). Around it, what the
//                     last physics step moved is put at its pose between the last two steps
//                     by the frame's share of a step (the accumulator's rest over the fixed
//                     step), then given back its exact pose of the step (MotionHistory.h)
//   8. EndOfFrame     routines waiting for the end of the frame resume
//   9. Destroy        deferred and timed destroys
//  10. SceneSwitch    the requested scene loads; then the destroys asked for during them
//  11. ModulesEnd     the modules' end of the frame: audio voices advance by its real time
//  12. Present        the backend shows the drawn frame and paces to the target frame rate
//
// Frame hooks reach only behaviours that have started and are active and enabled, in
// the order they were created. A behaviour created during a frame starts in the next.
//
// Rules that the order above does not show:
//
// - Time scale 0 freezes frame time, physics steps, timed waits (WaitSeconds), Invoke
//   and timed destroys. A routine waiting for the next frame, the end of the frame or a
//   condition still steps every frame, with a frame time of 0.
// - Contact hooks reach every active and enabled behaviour of a touching object, started
//   or not: a behaviour created inside a physics step (by OnPhysicsStep or a contact
//   hook) can hear of a contact in a later step of the same frame, before its OnStart.
// - Scene loads: of the single loads asked for in one frame only the last is carried
//   out; a scene asked for before it is never built. Additive loads asked for in the
//   same frame are all kept and follow the single load, in the order asked: an additive
//   load and then a single load in one frame end with both scenes loaded, the single
//   one active, and SceneLoaded raised for the single one first. A load asked for while
//   the switch is carried out (from a hook of a new scene or a SceneLoaded handler)
//   waits for the next frame.
// - A Destroy(x) asked for during the switch (from OnCreate or OnEnable of a new
//   scene's object, or from a SceneLoaded handler) takes effect at the end of that same
//   frame: x gets no OnStart and no frame hook. A singleton's duplicate goes this way.
//
// Whatever escapes a hook, routine step, routine condition, scheduled call or a handler
// of an event the engine raises (SceneLoaded, a button's Clicked) is caught, whatever
// was thrown, and logged with the component, the hook, the object, its scene and its
// path, and the frame goes on:
//
//   Probe.OnUpdate on 'Faulty' failed: boom (scene 'Main', object 'Canvas/Panel/Faulty')
//
// A handler is named after the behaviour that subscribed it (the one whose hook, routine,
// scheduled call, bound button method, pointer click or own handler was running then:
// all of them run through one guard, platform/core/Guarded.h); the other handlers of the
// event still run. A
// ContentError is not caught: it stops the loop by travelling out of RunFrame, once the
// destroy in progress has been carried out to the end. At shutdown it is logged.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/loop/Backend.h"
#include "platform/loop/EngineModule.h"

namespace engine {

enum class FramePhase {
    Idle,
    Input,
    Start,
    Physics,
    Update,
    Routines,
    Animation,
    LateUpdate,
    Draw,
    EndOfFrame,
    Destroy,
    SceneSwitch,
    ModulesEnd,
    Present
};

std::string_view FramePhaseName(FramePhase phase);

class Engine {
public:
    // Resets the engine's global state (time, scenes, routines, input) for a fresh run.
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; only one exists at a time.
    static Engine& Current();
    static bool Exists();

    Backend& GetBackend() { return *_backend; }
    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        T& added = *module;
        _modules.push_back(std::move(module));
        return added;
    }

    // Runs one frame of the backend's frame time.
    void RunFrame();
    // Runs one frame of exactly `unscaledSeconds` (headless tests).
    void RunFrame(double unscaledSeconds);
    void RunFrames(int count);
    // Runs until a quit is requested; returns the process exit code.
    int Run();
    // Runs `engine` until a quit is requested and then ends it; returns the exit code
    // (DesktopMainLoop.cpp). In the browser the page's animation frames run it instead
    // (platform/loop/WebMainLoop.h): this hands the engine over and returns to the browser,
    // never to the caller.
    static int RunToEnd(std::unique_ptr<Engine> engine);

    // Ends the game: the modules' shutdown, every object's OnDisable and OnDestroy, the
    // data assets' OnDisable, the backend's last word (the window's place stored). What
    // the engine still holds (the GPU's objects, the window, the sound device) goes with
    // the engine, or with the process (Application::EndProcess). Once, and no frame runs
    // after it; the destructor ends a game that has not been ended.
    void End();

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool Paused() const { return _paused; }
    FramePhase Phase() const { return _phase; }

private:
    void ReadInput();
    void SetPaused(bool paused);
    // Whether any module looks at the scene when it draws (MotionHistory eases for it).
    bool ModulesDrawScene() const;
    void RunPhysicsSteps();
    void Draw();

    std::unique_ptr<Backend> _backend;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    FramePhase _phase = FramePhase::Idle;
    bool _quitRequested = false;
    bool _paused = false;
    bool _started = false;
    bool _ended = false;
};

}  // namespace engine
