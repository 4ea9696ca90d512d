#pragma once
// UiModule: the UI's place in the frame loop (platform/loop/Engine.h):
//
//   BeginFrame  hands the pointer to the debug overlay's Dear ImGui windows, lays out
//               every screen canvas (canvas fitted to the screen, layout fields
//               applied, grids arranged), then sends this frame's clicks and its
//               submit (the Enter key)
//   Animate     advances every active animator by the frame time
//   Draw        lays out again (hooks may have moved widgets) when it draws, brings the frame's UI
//               draw list up to date from all canvases (each widget builds its vertices
//               again only after it changed, and the list is put together from them only
//               when one did or the drawn widgets did: Graphic.h), then runs OnDebugGui of every started
//               behaviour into the debug overlay; the draw list only when a renderer
//               draws it, the overlay only when it is shown as ImGui windows, both
//               always when kept (SetKeepDrawing: tests and tools that read them);
//               both are handed to the render module (RenderModule::SubmitScreenUi),
//               which is added after this module and draws them over the cameras
//
// InstallUi(engine) adds it; the window program and the headless test fixture do so.
// On the window backend the overlay is also drawn as Dear ImGui windows
// (SetImGuiOverlay), whose draw data the renderer draws after the UI draw list.
// A frame in which no widget changed its text allocates nothing here.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/loop/EngineModule.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

class Canvas;
class Engine;
class Graphic;

class UiModule final : public EngineModule {
public:
    UiModule();
    ~UiModule() override;

    // The installed module of the running engine, or null.
    static UiModule* Current();

    void BeginFrame() override;
    void Animate() override;
    void Draw() override;
    bool DrawsScene() const override;
    void Shutdown() override;

    // The last frame's UI drawing (valid until the next Draw).
    const UiDrawList& DrawList() const { return _drawList; }
    // The last frame's debug overlay, also for scripting it before the next frame.
    DebugGui& Gui() { return _gui; }

    // Also draws the overlay as Dear ImGui windows (a context sharing the UI font atlas).
    void SetImGuiOverlay(bool enabled);
    bool ImGuiOverlay() const { return _imgui != nullptr; }
    // The ImGui context and its last rendered draw data, or null without the overlay.
    ImGuiContext* ImGuiContextOfOverlay() const { return _imgui; }
    const ImDrawData* OverlayDrawData() const;
    // The size of that draw data: draw lists (about one per window) and vertices.
    int OverlayDrawListCount() const;
    int OverlayVertexCount() const;

    // Lays out every screen canvas now.
    void LayoutCanvases();

    // Builds the draw list and the overlay's record every frame, also with nothing to
    // draw them (headless tests and tools read them; scripted overlay controls need it).
    void SetKeepDrawing(bool keep) { _keepDrawing = keep; }
    bool KeepsDrawing() const { return _keepDrawing; }

private:
    void DrawCanvases();
    void DrawDebugOverlay();
    void FollowPointerInOverlay();

    UiDrawList _drawList;
    DebugGui _gui;
    EventSystem _events;
    std::vector<Canvas*> _canvases;  // reused each pass
    // What the last layout pass started from (RectTransform::LayoutChanges and the UI
    // objects' tree version) and the canvases it laid out.
    struct LayoutInputs {
        std::uint64_t rects = 0, tree = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs _laidOutFrom;
    std::vector<Canvas*> _laidOutCanvases;
    // The widgets in this frame's drawing and in the draw list as it stands, in order; what
    // the last drawing started from (layout inputs, the screen) and counts of their changes.
    std::vector<Graphic*> _drawing, _listed;
    LayoutInputs _drawnLayout;
    Vector2Int _drawnScreen{0};
    Rect _drawnSafeArea;
    std::uint64_t _layoutEpoch = 0, _screenEpoch = 0;
    ImGuiContext* _imgui = nullptr;
    bool _overlayRendered = false;
    bool _keepDrawing = false;
};

// Adds the UI module to an engine; returns it.
UiModule& InstallUi(Engine& engine);

}  // namespace engine
