#include "platform/ui/UiModule.h"

#include <imgui.h>

#include <cfloat>

#include "platform/core/Errors.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SafeArea.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiTree.h"

namespace engine {
namespace {

// A number not handed out before in this process: widgets outlive a module in some tools.
std::uint64_t NewEpoch() {
    static std::uint64_t last = 0;
    return ++last;
}

// Returns a reference so that the constructor and destructor can write the slot as well as read
// it.
UiModule*& CurrentModule() {
    static UiModule* current = nullptr;
    return current;
}

// ---- Passes over a canvas tree, parents before children, siblings in order

// Each rectangle from its parent's, top-down, once; a grid arranges its cells before
// they are placed. Inactive objects are placed too (without their grids), so that one
// that is shown is in place at once.
void LayoutTree(RectTransform& rect, const Rect& parentRect) {
    const Rect own = rect.LayOutWithin(parentRect);
    if (rect.Owner().ActiveInHierarchy())
        for (GridLayoutGroup* grid : rect.UiParts().grids)
            if (grid->IsActiveAndEnabled()) grid->LayoutChildren();
    // A child without a RectTransform ends this walk, so nothing below it is placed here.
    for (Transform* child : rect.Children())
        if (RectTransform* childRect = RectTransform::Of(*child)) LayoutTree(*childRect, own);
}

// The widgets drawn this frame, in drawing order, each with its piece brought up to date.
struct DrawnWidgets {
    const UiDrawContext& context;
    std::vector<Graphic*>& widgets;
    bool changed = false;  // whether any piece was built again or repainted

    void Add(Graphic& graphic, float alpha) {
        bool pieceChanged = false;
        if (!graphic.Piece(alpha, context, pieceChanged)) return;
        widgets.push_back(&graphic);
        changed = changed || pieceChanged;
    }
};

void CollectTree(const Transform& transform, float alpha, DrawnWidgets& drawn) {
    SceneObject& object = transform.Owner();
    if (!object.ActiveInHierarchy()) return;
    if (const RectTransform* rect = RectTransform::Of(transform)) {
        const RectTransform::UiComponents& parts = rect->UiParts();
        for (CanvasGroup* group : parts.groups)
            if (group->IsActiveAndEnabled()) alpha *= group->Alpha();
        // Wholly transparent, with everything below it: nothing of it would show (a screen
        // at the start of its fade-in, say), and the software renderer would still fill it.
        if (alpha <= 0.0f) return;
        for (Graphic* graphic : parts.graphics)
            if (graphic->IsActiveAndEnabled()) drawn.Add(*graphic, alpha);
    } else {
        // A plain transform among the widgets: rare, so its components are looked through.
        for (const auto& component : object.Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component.get());
            if (group && group->IsActiveAndEnabled()) alpha *= group->Alpha();
        }
        if (alpha <= 0.0f) return;
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->IsActiveAndEnabled()) drawn.Add(*graphic, alpha);
        }
    }
    for (Transform* child : transform.Children()) CollectTree(*child, alpha, drawn);
}

}  // namespace

UiModule::UiModule() {
    // When a constructor throws, its destructor does not run, so the module already installed
    // keeps its slot.
    if (CurrentModule()) throw InvalidOperationError("The UI module is installed already.");
    CurrentModule() = this;
}

UiModule::~UiModule() {
    SetImGuiOverlay(false);
    _events.Reset();
    if (CurrentModule() == this) CurrentModule() = nullptr;
}

UiModule* UiModule::Current() { return CurrentModule(); }

UiModule& InstallUi(Engine& engine) {
    FontAtlas::Prepare();  // the first frame draws text
    // Scripted clicks on a named object land on the centre of its rectangle on screen.
    ScriptedInput::SetObjectLocator([](std::string_view name) -> std::optional<Vector2> {
        SceneObject* object = SceneObject::Find(name);
        auto* rect = object ? RectTransform::Of(object->GetTransform()) : nullptr;
        if (!rect) return std::nullopt;
        // A frame that draws nothing leaves the layout as the frame began it: what its
        // hooks changed is placed now.
        if (UiModule* ui = UiModule::Current()) ui->LayoutCanvases();
        auto corners = rect->WorldCorners();
        return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    });
    return engine.AddModule(std::make_unique<UiModule>());
}

// ---- Frame steps

void UiModule::LayoutCanvases() {
    detail::CollectRootCanvases(_canvases);
    for (Canvas* canvas : _canvases) canvas->FitToScreen();
    // A pass over the same canvases, with no rectangle, grid, parent, component or shown
    // object of the UI changed since the last one, would place everything where it stands.
    const LayoutInputs inputs{RectTransform::LayoutChanges(), SceneObject::UiTreeVersion()};
    if (inputs == _laidOutFrom && _canvases == _laidOutCanvases) return;
    // Content loading and cloning may have written layout fields directly.
    RectTransform::ForgetRects();
    for (Canvas* canvas : _canvases) {
        if (auto* rect = canvas->GetRectTransform()) {
            const Transform* parent = rect->Parent();
            const RectTransform* parentRect = parent ? RectTransform::Of(*parent) : nullptr;
            LayoutTree(*rect, parentRect ? parentRect->GetRect() : Rect{});
        }
    }
    // What the pass itself changed is its result, not a change to lay out again.
    _laidOutFrom = {RectTransform::LayoutChanges(), SceneObject::UiTreeVersion()};
    _laidOutCanvases.assign(_canvases.begin(), _canvases.end());
}

void UiModule::BeginFrame() {
    FollowPointerInOverlay();
    LayoutCanvases();
    _events.ProcessPointers();
    _events.ProcessSubmit();
}

void UiModule::Animate() {
    float delta = Time::DeltaTime();
    detail::UiRegistry::Get().animators.ForEach([delta](Animator& animator) {
        // Checked at each animator's turn, so one switched off earlier in the same pass is not
        // advanced.
        if (!animator.IsActiveAndEnabled()) return;
        LifecycleAccess::Call(animator, "Animate", [&] { animator.Advance(delta); });
    });
}

// Headless, the canvases are neither laid out nor drawn here (see Draw).
bool UiModule::DrawsScene() const {
    const RenderModule* rendering = RenderModule::Current();
    return _keepDrawing || _imgui || (rendering && rendering->DrawsScreen());
}

void UiModule::Draw() {
    // Without a renderer (headless) nothing reads the draw list or the overlay's record,
    // unless a test or tool asked to keep them: the frame builds neither.
    RenderModule* rendering = RenderModule::Current();
    const bool drawnOnScreen = rendering && rendering->DrawsScreen();
    if (_keepDrawing || drawnOnScreen) {
        LayoutCanvases();
        DrawCanvases();
    } else if (_drawList.VertexCount() > 0 || !_drawList.Items().empty()) {
        _drawList.Begin(Vector2Int(Screen::Width(), Screen::Height()));
        _drawList.End();
        _listed.clear();
    }
    if (_keepDrawing || _imgui) DrawDebugOverlay();
    if (rendering) rendering->SubmitScreenUi({_drawList.ImGuiDrawList(), _drawList.Version(), OverlayDrawData()});
}

// The overlay's controls follow the mouse; ImGui counts y down from the top.
void UiModule::FollowPointerInOverlay() {
    if (!_imgui) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_imgui);
    ImGuiIO& io = ImGui::GetIO();
    Vector2 mouse = Input::MousePosition();
    io.MousePos = Input::MousePresent() ? ImVec2(mouse.x, static_cast<float>(Screen::Height()) - 1.0f - mouse.y)
                                        : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int button = 0; button < 3; ++button) io.MouseDown[button] = Input::MouseButton(button);
    ImGui::SetCurrentContext(previous);
}

void UiModule::Shutdown() { _events.Reset(); }

// Each widget keeps its piece (Graphic); the list is put together again from them only
// when one changed, or the widgets drawn or their order did.
void UiModule::DrawCanvases() {
    const Vector2Int screen(Screen::Width(), Screen::Height());
    const Rect safeArea = SafeArea::Area();
    if (screen != _drawnScreen || safeArea != _drawnSafeArea) {
        _drawnScreen = screen;
        _drawnSafeArea = safeArea;
        _screenEpoch = NewEpoch();
    }
    // Rectangles change only with what a layout pass starts from (LayoutCanvases).
    const LayoutInputs layout{RectTransform::LayoutChanges(), SceneObject::UiTreeVersion()};
    if (layout != _drawnLayout) {
        _drawnLayout = layout;
        _layoutEpoch = NewEpoch();
    }
    const UiDrawContext context{_layoutEpoch, _screenEpoch};

    DrawnWidgets drawn{context, _drawing};
    _drawing.clear();
    detail::CollectRootCanvases(_canvases);
    for (Canvas* canvas : _canvases) {
        if (!canvas->GetRectTransform()) continue;
        CollectTree(canvas->GetTransform(), 1.0f, drawn);
    }
    if (!drawn.changed && _drawing == _listed && _drawList.Version() > 0) return;

    _drawList.Begin(screen);
    for (Graphic* graphic : _drawing) _drawList.Add(graphic->KeptPiece(), graphic->Owner());
    _drawList.End();
    std::swap(_drawing, _listed);
}

void UiModule::DrawDebugOverlay() {
    Vector2Int screen(Screen::Width(), Screen::Height());
    if (_imgui) {
        ImGui::SetCurrentContext(_imgui);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
        // ImGui asserts that the time step is positive, so a frame of zero length is passed as
        // 0.0001 seconds.
        io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
        ImGui::NewFrame();
    }
    // The debug GUI runs with or without ImGui, so OnDebugGui hooks are called either way.
    _gui.BeginFrame(screen, _imgui != nullptr);
    DebugGui& gui = _gui;
    LifecycleAccess::ForEachStarted([&gui](Behaviour& behaviour) { LifecycleAccess::OnDebugGui(behaviour, gui); });
    _gui.EndFrame();
    if (_imgui) {
        // Closes the ImGui frame opened above, and must follow the hooks, whose windows belong to
        // that frame.
        ImGui::Render();
        _overlayRendered = true;
    }
}

// ---- Dear ImGui overlay

void UiModule::SetImGuiOverlay(bool enabled) {
    if (enabled == (_imgui != nullptr)) return;
    if (enabled) {
        FontAtlas& font = FontAtlas::Get();
        ImGuiContext* previous = ImGui::GetCurrentContext();
        // The atlas is shared, not owned: destroying this context leaves it in place.
        _imgui = ImGui::CreateContext(&font.ImGuiAtlas());
        ImGui::SetCurrentContext(_imgui);
        ImGuiIO& io = ImGui::GetIO();
        // Null file names keep ImGui from writing its settings and log files to disk.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.FontDefault = font.OverlayFont();
        // Promises that the renderer honours ImDrawCmd::VtxOffset, which lets one draw list pass
        // 65536 vertices with 16-bit indices.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        // If no context was current before, the overlay's stays current.
        if (previous) ImGui::SetCurrentContext(previous);
    } else {
        ImGui::DestroyContext(_imgui);
        _imgui = nullptr;
        // A context created later has no draw data until its first Draw, so the flag starts over.
        _overlayRendered = false;
    }
}

const ImDrawData* UiModule::OverlayDrawData() const {
    if (!_imgui || !_overlayRendered) return nullptr;
    // GetDrawData reads the current context, so the overlay's is switched in and the caller's put
    // back. The result belongs to the overlay context and dies with it.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_imgui);
    const ImDrawData* data = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous);
    return data;
}

}  // namespace engine

namespace engine {

// Like the vertex count below, this reads 0 while the overlay is off or has not been rendered yet.
int UiModule::OverlayDrawListCount() const {
    const ImDrawData* data = OverlayDrawData();
    return data ? data->CmdListsCount : 0;
}

int UiModule::OverlayVertexCount() const {
    const ImDrawData* data = OverlayDrawData();
    return data ? data->TotalVtxCount : 0;
}

}  // namespace engine
