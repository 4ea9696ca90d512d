#pragma once
// UiModule: the UI's place in the frame loop (platform/loop/Engine.h):
//
//   BeginFrame  lays out every screen canvas (canvas fitted to the screen, layout
//               fields applied, grids arranged) if anything it depends on changed since
//               the last pass, then sends this frame's clicks and its submit (the Enter key)
//   Animate     advances every active animator by the frame time
//   Draw        lays out again if anything changed since (hooks may have moved widgets), builds the frame's UI
//               draw list from all canvases, then runs OnDebugGui of every started
//               behaviour into the debug overlay; the draw list only when a renderer
//               draws it, the overlay only when it is shown as ImGui windows, both
//               always when kept (SetKeepDrawing: tests and tools that read them)
//
// InstallUi(engine) adds it; the window program and the headless test fixture do so.
// On the window backend the overlay is also drawn as Dear ImGui windows
// (SetImGuiOverlay), whose draw data the renderer submits after the UI draw list.
// A frame in which no widget changed its text allocates nothing here.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

class Canvas;
class Engine;

class UiModule final : public EngineModule {
public:
    UiModule();
    ~UiModule() override;

    // The installed module of the running engine, or null.
    static UiModule* Current();

    void BeginFrame() override;
    void Animate() override;
    void Draw() override;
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
    // The renderer says, before each frame's drawing, whether it draws the UI.
    void SetDrawnByRenderer(bool drawn) { _drawnByRenderer = drawn; }

private:
    void DrawCanvases();
    void DrawDebugOverlay();

    UiDrawList _drawList;
    DebugGui _gui;
    EventSystem _events;
    std::vector<Canvas*> _canvases;  // reused each pass
    // What the last layout pass saw: while these stay, it still holds.
    std::uint64_t _laidOutHierarchy = 0;
    std::uint64_t _laidOutRects = 0;
    std::vector<Canvas*> _laidOutCanvases;
    ImGuiContext* _imgui = nullptr;
    bool _overlayRendered = false;
    bool _keepDrawing = false;
    bool _drawnByRenderer = false;
};

// Adds the UI module to an engine; returns it.
UiModule& InstallUi(Engine& engine);

}  // namespace engine
