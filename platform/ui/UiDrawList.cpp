/*
 * Gathers the frame's widget pieces into one ImDrawList, with a record of each piece for lookups.
 * A UiPiece holds a widget's vertices and indices, already packed, so that adding it again is
 * mostly a copy. The list is used in the order Begin, Add for each piece from back to front, End;
 * the texts of the items can be read only after End. The lookups at the bottom read the records
 * and vertices back.
 */
#include "platform/ui/UiDrawList.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/scene/SceneObject.h"

namespace engine {
namespace {

// Channels are clamped and rounded to the nearest of 256 steps: 0.5 becomes 128, which Unpack
// returns as about 0.502.
ImU32 Pack(Color c) {
    auto channel = [](float v) { return static_cast<ImU32>(std::lround(math::Clamp01(v) * 255.0f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Color Unpack(ImU32 packed) {
    auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT)};
}

// Kept vertices are copied into the draw list as they are.
static_assert(sizeof(UiPackedVertex) == sizeof(ImDrawVert));
// Equal sizes alone would let fields in a different order through, so each offset is checked as
// well.
static_assert(offsetof(UiPackedVertex, position) == offsetof(ImDrawVert, pos));
static_assert(offsetof(UiPackedVertex, uv) == offsetof(ImDrawVert, uv));
static_assert(offsetof(UiPackedVertex, color) == offsetof(ImDrawVert, col));

}  // namespace

// ---- A widget's piece

void UiPiece::Begin(UiDrawKind pieceKind, const Texture& pieceTexture, const Rect& pieceScreenRect, Color pieceColor) {
    // The text, font size and source are reset, so a builder that needs them sets them after this
    // call. Clearing the vectors keeps their memory for the next build.
    kind = pieceKind;
    texture = &pieceTexture;
    screenRect = pieceScreenRect;
    color = pieceColor;
    text = nullptr;
    fontSize = 0.0f;
    source = 0;
    _vertices.clear();
    _indices.clear();
    _packed = Pack(pieceColor);
}

void UiPiece::Reserve(int triangles, int vertices) {
    // Starts a batch whose corners count from 0. With 4 vertices already in the piece the base is
    // 4, and AddTriangle(0, 1, 2) stores 4, 5, 6. Indices are kept in 16 bits, which bounds the
    // vertices of one piece.
    _base = static_cast<std::uint16_t>(_vertices.size());
    _vertices.reserve(_vertices.size() + static_cast<std::size_t>(vertices));
    _indices.reserve(_indices.size() + static_cast<std::size_t>(triangles) * 3);
}

int UiPiece::AddVertex(Vector2 position, Vector2 uv) {
    _vertices.push_back({position, uv, _packed});
    return static_cast<int>(_vertices.size()) - 1 - _base;
}

void UiPiece::AddTriangle(int a, int b, int c) {
    for (int corner : {a, b, c}) _indices.push_back(static_cast<std::uint16_t>(_base + corner));
}

// Gives every vertex the one new colour and leaves positions and indices alone, so a colour change
// needs no new build.
void UiPiece::Recolor(Color newColor) {
    color = newColor;
    _packed = Pack(newColor);
    for (UiPackedVertex& vertex : _vertices) vertex.color = _packed;
}

// ---- The frame's list

UiDrawList::UiDrawList()
    : _shared(std::make_unique<ImDrawListSharedData>()), _list(std::make_unique<ImDrawList>(_shared.get())) {
    // Lets the list open a command with a new vertex offset when 16-bit indices would run out. It
    // must be set before the reset, which copies the initial flags into the list.
    _shared->InitialFlags = ImDrawListFlags_AllowVtxOffset;
    _list->_ResetForNewFrame();
}

UiDrawList::~UiDrawList() = default;

void UiDrawList::Begin(Vector2Int screenSize) {
    ++_version;
    _items.clear();
    _texts.clear();
    _textStarts.clear();
    _texture = nullptr;
    // PushClipRectFullScreen reads this rectangle, so it has to be set first.
    _shared->ClipRectFullscreen = ImVec4(0.0f, 0.0f, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    _list->_ResetForNewFrame();
    _list->PushClipRectFullScreen();
}

void UiDrawList::End() {
    // The texts are all in; now their views can point into the buffer.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // Each text runs to the start of the next. "Play", an empty text and "Quit" start at 0, 4
        // and 4, so the second view is empty.
        std::size_t start = _textStarts[i];
        std::size_t end = i + 1 < _items.size() ? _textStarts[i + 1] : _texts.size();
        _items[i].text = std::string_view(_texts).substr(start, end - start);
    }
    // Undoes the one texture push that Add leaves open, so that pushes and pops balance.
    if (_texture) _list->PopTextureID();
    _texture = nullptr;
    _list->PopClipRect();
    _list->_PopUnusedDrawCmd();
}

void UiDrawList::Add(const UiPiece& piece, const SceneObject& object) {
    // The texture is switched only when it differs from the last piece's, so neighbours that share
    // one can share a draw command.
    if (piece.texture != _texture) {
        if (_texture) _list->PopTextureID();
        _list->PushTextureID(const_cast<Texture*>(piece.texture));
        _texture = piece.texture;
    }
    UiDrawItem& item = _items.emplace_back();
    _textStarts.push_back(_texts.size());
    if (piece.text) _texts.append(*piece.text);  // the item's view is set in End, when the buffer has stopped growing
    item.kind = piece.kind;
    item.object = Ref<SceneObject>(const_cast<SceneObject*>(&object));
    item.texture = piece.texture;
    item.screenRect = piece.screenRect;
    item.color = piece.color;
    item.fontSize = piece.fontSize;
    // Taken before PrimReserve, which grows the buffer. It counts from the start of the whole
    // buffer, not from a command's vertex offset, as Vertex expects.
    item.firstVertex = _list->VtxBuffer.Size;
    const int vertices = static_cast<int>(piece.Vertices().size());
    const int indices = static_cast<int>(piece.Indices().size());
    item.vertexCount = vertices;
    if (vertices == 0) return;
    // PrimReserve may open a command with a new vertex offset, which restarts the indices:
    // the piece's corners count from the index after it.
    _list->PrimReserve(indices, vertices);
    const unsigned int base = _list->_VtxCurrentIdx;
    std::memcpy(static_cast<void*>(_list->_VtxWritePtr), piece.Vertices().data(), static_cast<std::size_t>(vertices) * sizeof(ImDrawVert));
    for (int i = 0; i < indices; ++i)
        _list->_IdxWritePtr[i] = static_cast<ImDrawIdx>(base + piece.Indices()[static_cast<std::size_t>(i)]);
    // PrimReserve only makes room; the write pointers and the running index must be moved on by
    // hand, or the next piece would overwrite this one.
    _list->_VtxWritePtr += vertices;
    _list->_IdxWritePtr += indices;
    _list->_VtxCurrentIdx += static_cast<unsigned int>(vertices);
}

int UiDrawList::VertexCount() const { return _list->VtxBuffer.Size; }

UiVertex UiDrawList::Vertex(int index) const {
    const ImDrawVert& v = _list->VtxBuffer[index];
    return {Vector2(v.pos.x, v.pos.y), Vector2(v.uv.x, v.uv.y), Unpack(v.col)};
}

std::vector<UiVertex> UiDrawList::VerticesOf(const UiDrawItem& item) const {
    std::vector<UiVertex> vertices;
    for (int i = 0; i < item.vertexCount; ++i) vertices.push_back(Vertex(item.firstVertex + i));
    return vertices;
}

// Returns the first match in drawing order, or null. The pointer leads into the item list, so it
// holds only until the next Begin or Add.
const UiDrawItem* UiDrawList::FindText(std::string_view text) const {
    for (const auto& item : _items)
        if (item.kind == UiDrawKind::Text && item.text == text) return &item;
    return nullptr;
}

const UiDrawItem* UiDrawList::FindDrawnBy(std::string_view objectName, UiDrawKind kind) const {
    for (const auto& item : _items)
        if (item.kind == kind && item.object && item.object->Name() == objectName) return &item;
    return nullptr;
}

}  // namespace engine
