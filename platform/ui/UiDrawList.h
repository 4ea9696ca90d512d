#pragma once
// UiDrawList: what the widgets of all canvases drew in one frame, as one Dear ImGui
// ImDrawList for the renderer and as a list of items that tests and tools can read
// (which texts and images, where, in which colour and alpha).
//
// Conventions of the draw list: vertex positions are screen pixels with the origin at the
// bottom-left corner and y up (not ImGui's top-left); each command's texture id is the
// engine Texture* to sample, with UVs in the engine's texture convention (v = 0 at the
// bottom row); the clip rectangle covers the screen. Commands may use a vertex offset
// (ImDrawCmd::VtxOffset) once a frame has more than 65536 vertices.
//
// Everything read from here is valid until the next frame's drawing starts, also when a
// widget that drew has been destroyed or its text changed since: the list keeps its own
// copy of the texts and holds objects by Ref.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

struct ImDrawList;
struct ImDrawListSharedData;

namespace engine {

class SceneObject;
class Texture;

struct UiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Color color;  // as stored in the draw list: 8 bits per channel
};

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    Ref<SceneObject> object;      // reads empty once the widget's object has been destroyed
    const Texture* texture = nullptr;
    Rect screenRect;              // bounds of the widget's rectangle on screen
    Color color;                  // the colour drawn, canvas-group alpha included
    std::string_view text;        // a Text's string, as drawn (the list keeps its own copy)
    float fontSize = 0.0f;        // a Text's glyph size on screen, in pixels
    int firstVertex = 0;
    int vertexCount = 0;
};

class UiDrawList {
public:
    UiDrawList();
    ~UiDrawList();
    UiDrawList(const UiDrawList&) = delete;
    UiDrawList& operator=(const UiDrawList&) = delete;

    const std::vector<UiDrawItem>& Items() const { return _items; }
    int VertexCount() const;
    UiVertex Vertex(int index) const;
    // The vertices of one item (allocates; for tests and tools).
    std::vector<UiVertex> VerticesOf(const UiDrawItem& item) const;
    // The first item that drew exactly this text, or null.
    const UiDrawItem* FindText(std::string_view text) const;
    // The first item of this kind drawn by the object of this name, or null.
    const UiDrawItem* FindDrawnBy(std::string_view objectName, UiDrawKind kind) const;
    const ImDrawList* ImGuiDrawList() const { return _list.get(); }

    // ---- Building (the UI module and the widgets)
    void Begin(Vector2Int screenSize);
    void End();
    void BeginItem(UiDrawKind kind, const SceneObject& object, const Texture& texture, const Rect& screenRect, Color color);
    void SetItemText(std::string_view text, float fontSize);
    void EndItem();
    // Reserves room for exactly `triangles` triangles over `vertices` vertices, which the
    // caller then writes; triangle corners are indices among this reservation's vertices.
    void Reserve(int triangles, int vertices);
    // Writes a vertex and returns its index within the current reservation.
    int AddVertex(Vector2 position, Vector2 uv, Color color);
    void AddTriangle(int a, int b, int c);

private:
    std::unique_ptr<ImDrawListSharedData> _shared;
    std::unique_ptr<ImDrawList> _list;
    std::vector<UiDrawItem> _items;
    // This frame's texts, one after the other; items point into it once the frame is built
    // (until then it may still grow). Its buffer is reused from frame to frame.
    std::string _texts;
    std::vector<std::size_t> _textStarts;  // per item, where its text begins in _texts
    const Texture* _texture = nullptr;
    unsigned int _base = 0;  // draw-list index of the reservation's first vertex
    int _written = 0;
    Color _packedColor{0.0f, 0.0f, 0.0f, 0.0f};  // the colour last packed, and its packed form
    std::uint32_t _packed = 0;
};

}  // namespace engine
