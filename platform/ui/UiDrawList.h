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
// Each widget keeps what it draws between frames (UiPiece, in screen pixels) and builds it
// again only after something it draws from has changed; a frame's list is put together
// from those pieces in drawing order, and only when one of them or their order changed
// (Version() tells). A frame in which nothing on the screens changed leaves it as it is.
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

// A point of a screen in the form the draw list stores it (the colour packed 8 bits a
// channel, red lowest), so that a widget's kept vertices are copied over as they are.
struct UiPackedVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    std::uint32_t color = 0;
};

// 2D points of a widget's rectangle to screen pixels: the x and y columns and the origin
// of its local-to-world matrix (a widget lies in its plane z = 0, and the canvas is flat).
struct ScreenTransform2D {
    Vector2 x{1.0f, 0.0f}, y{0.0f, 1.0f}, origin{0.0f};
    static ScreenTransform2D Of(const Matrix4& toScreen) {
        return {Vector2(toScreen[0]), Vector2(toScreen[1]), Vector2(toScreen[3])};
    }
    Vector2 Apply(Vector2 point) const { return x * point.x + y * point.y + origin; }
};

// What one widget draws, kept by the widget from frame to frame: its vertices in screen
// pixels, all in one colour, and its triangles as corners among them.
class UiPiece {
public:
    UiDrawKind kind = UiDrawKind::Image;
    const Texture* texture = nullptr;
    Rect screenRect;
    Color color;
    const std::string* text = nullptr;  // a Text's own string, read when the list is put together
    float fontSize = 0.0f;
    std::uint64_t source = 0;  // what the widget built it from, as the widget counts it

    const std::vector<UiPackedVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint16_t>& Indices() const { return _indices; }

    // Starts building again (the buffers keep their room).
    void Begin(UiDrawKind kind, const Texture& texture, const Rect& screenRect, Color color);
    // Room for `triangles` more triangles over `vertices` more vertices; the corners of the
    // triangles that follow count from the first of those vertices.
    void Reserve(int triangles, int vertices);
    // Adds a vertex in the piece's colour; returns its index from the last Reserve.
    int AddVertex(Vector2 position, Vector2 uv);
    void AddTriangle(int a, int b, int c);
    // Paints every vertex in another colour (a fade), keeping the shape.
    void Recolor(Color color);

private:
    std::vector<UiPackedVertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::uint32_t _packed = 0;
    std::uint16_t _base = 0;
};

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
    // Grows each time the list is put together again: equal versions, equal lists.
    std::uint64_t Version() const { return _version; }

    // ---- Building (the UI module)
    void Begin(Vector2Int screenSize);
    void End();
    // Adds a widget's piece, drawn by `object`, after those added before it.
    void Add(const UiPiece& piece, const SceneObject& object);

private:
    std::unique_ptr<ImDrawListSharedData> _shared;
    std::unique_ptr<ImDrawList> _list;
    std::vector<UiDrawItem> _items;
    // This frame's texts, one after the other; items point into it once the frame is built
    // (until then it may still grow). Its buffer is reused from frame to frame.
    std::string _texts;
    std::vector<std::size_t> _textStarts;  // per item, where its text begins in _texts
    const Texture* _texture = nullptr;
    std::uint64_t _version = 0;
};

}  // namespace engine
