#pragma once
// An engine module plugs a subsystem (physics, rendering, UI, audio) into fixed points
// of the frame loop. Modules run in the order they were added.

namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // After input was read, before the pending OnStarts.
    virtual void BeginFrame() {}
    // Inside each physics step, after every OnPhysicsStep: detection and contact hooks.
    virtual void AfterPhysicsStep() {}
    // After the routine step, before OnLateUpdate: animation advances here.
    virtual void Animate() {}
    // The drawing step (rendering, UI, the debug overlay).
    virtual void Draw() {}
    // Whether this frame's Draw looks at the scene: what the physics steps moved is then
    // put between its last two poses for it. A module without a Draw says false.
    virtual bool DrawsScene() const { return true; }
    // In each single scene load, once the old scenes are gone and before the new one is
    // built: a pause that no frame waits through (the store folds its log in here).
    virtual void SceneSwitch() {}
    // At the very end of the frame, after destroys and scene switches.
    virtual void EndFrame() {}
    // Before the engine destroys the remaining objects at shutdown.
    virtual void Shutdown() {}
};

}  // namespace engine
