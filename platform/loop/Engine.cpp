/*
 * Drives the game frame by frame and owns the backend and the modules for that time. The
 * constructor puts the global state (scenes, time, scheduler, input) into a fresh condition and
 * registers the engine as the current one. RunFrame starts the backend on its first call, then
 * walks the phases in order, handing each to the lifecycle hooks, the scheduler or the modules. A
 * quit request only sets a flag, which Run and RunFrames test between frames. End closes the game
 * while backend and modules still exist; the destructor calls it before releasing the rest.
 */
#include "platform/loop/Engine.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/MotionHistory.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {
namespace {
// Returned by reference so that the constructor and destructor can assign it; null means that no
// engine exists.
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// The owner is looked up by id, since it can be gone by the time its call fails. The log line then
// has just the place and the message.
void ReportScheduledError(ObjectId owner, std::string_view where, std::string_view what) {
    if (auto* component = dynamic_cast<Component*>(Object::Find(owner)))
        LifecycleAccess::ReportHookError(*component, where, what);
    else
        Log::Error("A {0} of a destroyed object failed: {1}", where, what);
}
}  // namespace

std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Idle: return "Idle";
        case FramePhase::Input: return "Input";
        case FramePhase::Start: return "Start";
        case FramePhase::Physics: return "Physics";
        case FramePhase::Update: return "Update";
        case FramePhase::Routines: return "Routines";
        case FramePhase::Animation: return "Animation";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::Draw: return "Draw";
        case FramePhase::EndOfFrame: return "EndOfFrame";
        case FramePhase::Destroy: return "Destroy";
        case FramePhase::SceneSwitch: return "SceneSwitch";
        case FramePhase::ModulesEnd: return "ModulesEnd";
        case FramePhase::Present: return "Present";
    }
    // Reached only by a value outside the enum. Without a default case, a compiler can warn when a
    // new phase has no name here.
    return "?";
}

Engine::Engine(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
    // Thrown before any global state is touched, so the engine already running is undisturbed. The
    // destructor does not run for this failed object and so cannot clear the other's registration.
    if (CurrentEngine()) throw InvalidOperationError("Only one engine can run at a time.");
    CurrentEngine() = this;
    Scenes::Reset();
    MotionHistory::Reset();
    Scheduler::Get().Reset();
    Scheduler::Get().SetErrorReporter(ReportScheduledError);
    // The handler holds this, which is why the destructor replaces it with an empty one. It reads
    // _modules when called, so modules added later are reached too.
    Scenes::SetSwitchHandler([this] {
        for (auto& module : _modules) module->SceneSwitch();
    });
    Resources::UnloadAll();
    detail::ResetTime();
    InputState::Current().Clear();
    Application::ResetRunState();
    Vector2Int size = _backend->ScreenSize();
    Screen::SetSize(size.x, size.y);
}

Engine::~Engine() {
    // Comes first so that the last OnDisable and OnDestroy hooks still find the modules, and
    // Current() still answers.
    End();
    Resources::UnloadAll();
    _modules.clear();
    InputState::Current().Clear();
    detail::ResetTime();
    Scenes::SetSwitchHandler({});
    CurrentEngine() = nullptr;
}

void Engine::End() {
    if (_ended) return;
    // Set before the work, so a call to End or RunFrame from a shutdown hook returns at once.
    _ended = true;
    for (auto& module : _modules) module->Shutdown();
    Scenes::Reset();  // every object gets its OnDisable and OnDestroy
    Scheduler::Get().Reset();
    Resources::DisableAll();
    // An engine that never ran a frame never called Start, so it gets no Stop either.
    if (_started) _backend->Stop();
}

Engine& Engine::Current() {
    if (!CurrentEngine()) throw InvalidOperationError("No engine is running.");
    return *CurrentEngine();
}

bool Engine::Exists() { return CurrentEngine() != nullptr; }

// The time is fetched before the other overload runs, so on the first frame a backend gets
// NextFrameTime before Start.
void Engine::RunFrame() { RunFrame(_backend->NextFrameTime()); }

void Engine::RunFrame(double unscaledSeconds) {
    if (_ended) return;
    if (!_started) {
        _backend->Start();
        _started = true;
    }
    detail::BeginTimeFrame(unscaledSeconds);

    _phase = FramePhase::Input;
    ReadInput();
    for (auto& module : _modules) module->BeginFrame();

    _phase = FramePhase::Start;
    LifecycleAccess::RunPendingStarts();

    _phase = FramePhase::Physics;
    RunPhysicsSteps();

    _phase = FramePhase::Update;
    LifecycleAccess::ForEachStarted(kHookUpdate, [](Behaviour& b) { LifecycleAccess::OnUpdate(b); });

    _phase = FramePhase::Routines;
    Scheduler::Get().ResumeFrameWaits();
    Scheduler::Get().RunDueCalls();

    _phase = FramePhase::Animation;
    for (auto& module : _modules) module->Animate();

    _phase = FramePhase::LateUpdate;
    LifecycleAccess::ForEachStarted(kHookLateUpdate, [](Behaviour& b) { LifecycleAccess::OnLateUpdate(b); });

    _phase = FramePhase::Draw;
    Draw();

    _phase = FramePhase::EndOfFrame;
    Scheduler::Get().ResumeEndOfFrameWaits();

    _phase = FramePhase::Destroy;
    LifecycleAccess::ProcessPendingDestroys();

    _phase = FramePhase::SceneSwitch;
    // Destroys asked for while the switch was carried out (a singleton's duplicate that
    // destroys itself in OnCreate) still belong to this frame.
    if (Scenes::ProcessPendingLoads()) LifecycleAccess::ProcessPendingDestroys();

    LifecycleAccess::ReleaseGraveyard();

    _phase = FramePhase::ModulesEnd;
    for (auto& module : _modules) module->EndFrame();

    _phase = FramePhase::Present;
    _backend->Present();
    // An exception that leaves the frame skips this line, and Phase() then still names the phase
    // it came from.
    _phase = FramePhase::Idle;
}

void Engine::RunFrames(int count) {
    // The flag is tested before each frame, so a frame that requests the quit is completed. A
    // count of zero or less runs nothing.
    for (int i = 0; i < count && !_quitRequested; ++i) RunFrame();
}

int Engine::Run() {
    while (!_quitRequested) RunFrame();
    return 0;
}

void Engine::ReadInput() {
    InputState& input = InputState::Current();
    input.BeginFrame();
    FrameRequests requests;
    _backend->PollEvents(input, requests);
    // Asked after the events were handled, so the frame works with the size as it stands then.
    Vector2Int size = _backend->ScreenSize();
    Screen::SetSize(size.x, size.y);
    // An empty request means no change, and one that repeats the current state is dropped, so the
    // pause hook hears changes only.
    if (requests.pause && *requests.pause != _paused) SetPaused(*requests.pause);
    if (requests.quit) _quitRequested = true;
}

void Engine::SetPaused(bool paused) {
    // Stored before the hooks run, so one that asks Paused() gets the new state.
    _paused = paused;
    LifecycleAccess::ForEachStarted([paused](Behaviour& b) { LifecycleAccess::OnApplicationPause(b, paused); });
}

bool Engine::ModulesDrawScene() const {
    for (auto& module : _modules)
        if (module->DrawsScene()) return true;
    return false;
}

void Engine::RunPhysicsSteps() {
    // Headless, nothing draws the steps' motion: it is not noted either.
    MotionHistory::SetRecording(ModulesDrawScene());
    detail::TimeState& time = detail::TimeStateNow();
    // Taken before the accumulator is read below, which then holds the time these steps leave
    // over.
    const std::int64_t steps = detail::TakePhysicsSteps();
    // The steps of this frame end at the frame's time: step k of n happens at
    // now - (n - k) * fixed, so that Time::Now() inside a step is that step's own time.
    double frameEnd = time.now - time.physicsAccumulator;
    for (std::int64_t step = 0; step < steps; ++step) {
        // With now 10.05, 0.01 left over, a step of 0.02 and two steps, frameEnd is 10.04: the
        // first step runs at 10.02 and the second at 10.04.
        time.fixedNow = frameEnd - time.fixedDelta * static_cast<double>(steps - step - 1);
        time.inPhysicsStep = true;
        MotionHistory::BeginStep();
        LifecycleAccess::ForEachStarted(kHookPhysicsStep, [](Behaviour& b) { LifecycleAccess::OnPhysicsStep(b); });
        for (auto& module : _modules) module->AfterPhysicsStep();
        MotionHistory::EndStep();
        time.inPhysicsStep = false;
    }
}

void Engine::Draw() {
    // What the steps moved is drawn between its last two poses, by how far this frame's
    // time has gone into the next step; the game's own poses are back before anything
    // else runs, even if drawing fails.
    // Headless, no module looks: the poses stay as the game knows them.
    const detail::TimeState& time = detail::TimeStateNow();
    // With 0.005 left of a 0.02 step the share is 0.25, a quarter of the way between the two
    // poses.
    if (ModulesDrawScene()) MotionHistory::ApplyDrawPoses(static_cast<float>(time.physicsAccumulator / time.fixedDelta));
    // RestorePoses also runs when no draw poses were applied, so it must cope with having nothing
    // to restore.
    struct Restore {
        ~Restore() { MotionHistory::RestorePoses(); }
    } restore;
    for (auto& module : _modules) module->Draw();
}

}  // namespace engine
