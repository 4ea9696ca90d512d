/*
 * Records a frame of widget drawing twice over: as vertices in an ImDrawList and as a list of
 * items saying what was drawn. Begin clears both, each item is filled between BeginItem and
 * EndItem, and End closes the frame. Items must not nest, because EndItem and SetItemText act on
 * the last one added. Item texts can be read only after End.
 */
#include "platform/ui/UiDrawList.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace engine {
namespace {

// Clamping comes first because IM_COL32 only shifts and combines the channels, so a value above
// 255 would spill into its neighbour. For example 0.5 becomes 127.5 and rounds to 128, which
// Unpack reads back as about 0.502.
ImU32 Pack(Color c) {
    auto channel = [](float v) { return static_cast<ImU32>(std::lround(math::Clamp01(v) * 255.0f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Color Unpack(ImU32 packed) {
    auto channel = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT)};
}

}  // namespace

UiDrawList::UiDrawList()
    : _shared(std::make_unique<ImDrawListSharedData>()), _list(std::make_unique<ImDrawList>(_shared.get())) {
    // Must precede the reset, which copies these flags into the list.
    _shared->InitialFlags = ImDrawListFlags_AllowVtxOffset;
    _list->_ResetForNewFrame();
}

UiDrawList::~UiDrawList() = default;

void UiDrawList::Begin(Vector2Int screenSize) {
    _items.clear();
    _texts.clear();
    _textStarts.clear();
    _texture = nullptr;
    // PushClipRectFullScreen copies this rectangle, so it has to be set before that call.
    _shared->ClipRectFullscreen = ImVec4(0.0f, 0.0f, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    _list->_ResetForNewFrame();
    _list->PushClipRectFullScreen();
}

void UiDrawList::End() {
    // The texts are all in; now their views can point into the buffer.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // An item's text ends where the next one's begins. With "Play", an image and "Quit" the
        // starts are 0, 4 and 4 in a buffer of 8, so the image gets an empty view.
        std::size_t start = _textStarts[i];
        std::size_t end = i + 1 < _items.size() ? _textStarts[i + 1] : _texts.size();
        _items[i].text = std::string_view(_texts).substr(start, end - start);
    }
    if (_texture) _list->PopTextureID();
    _texture = nullptr;
    _list->PopClipRect();
    _list->_PopUnusedDrawCmd();
}

void UiDrawList::BeginItem(UiDrawKind kind, const SceneObject& object, const Texture& texture, const Rect& screenRect, Color color) {
    // At most one texture is on the stack at a time, and neighbouring items with the same texture
    // can share a draw command.
    if (&texture != _texture) {
        if (_texture) _list->PopTextureID();
        _list->PushTextureID(const_cast<Texture*>(&texture));
        _texture = &texture;
    }
    UiDrawItem& item = _items.emplace_back();
    // Recorded for images too, which keeps _textStarts parallel to _items.
    _textStarts.push_back(_texts.size());
    item.kind = kind;
    item.object = Ref<SceneObject>(const_cast<SceneObject*>(&object));
    item.texture = &texture;
    item.screenRect = screenRect;
    item.color = color;
    item.firstVertex = _list->VtxBuffer.Size;
}

void UiDrawList::SetItemText(std::string_view text, float fontSize) {
    _texts.append(text);  // the item's view is set in End, when the buffer has stopped growing
    _items.back().fontSize = fontSize;
}

// PrimReserve grows the buffer by the whole reservation at once, so this counts reserved vertices,
// not written ones.
void UiDrawList::EndItem() { _items.back().vertexCount = _list->VtxBuffer.Size - _items.back().firstVertex; }

void UiDrawList::Reserve(int triangles, int vertices) {
    _list->PrimReserve(triangles * 3, vertices);
    // PrimReserve may have opened a command with a new vertex offset, which restarts the
    // indices: take the base after it.
    _base = _list->_VtxCurrentIdx;
    _written = 0;
}

int UiDrawList::AddVertex(Vector2 position, Vector2 uv, Color color) {
    // A widget's vertices share one colour: packed once.
    if (color != _packedColor) {
        // The initial pair already agrees: transparent black packs to 0.
        _packedColor = color;
        _packed = Pack(color);
    }
    _list->PrimWriteVtx(ImVec2(position.x, position.y), ImVec2(uv.x, uv.y), _packed);
    return _written++;
}

// Corners count from the saved base because each PrimWriteVtx advances the list's own index. With
// a base of 8, corners 0, 1, 2 are written as 8, 9, 10.
void UiDrawList::AddTriangle(int a, int b, int c) {
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(_base + static_cast<unsigned int>(a)));
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(_base + static_cast<unsigned int>(b)));
    _list->PrimWriteIdx(static_cast<ImDrawIdx>(_base + static_cast<unsigned int>(c)));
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

const UiDrawItem* UiDrawList::FindText(std::string_view text) const {
    for (const auto& item : _items)
        if (item.kind == UiDrawKind::Text && item.text == text) return &item;
    return nullptr;
}

// The name is compared as it is now, not as it was when drawn, and items whose object has been
// destroyed are passed over.
const UiDrawItem* UiDrawList::FindDrawnBy(std::string_view objectName, UiDrawKind kind) const {
    for (const auto& item : _items)
        if (item.kind == kind && item.object && item.object->Name() == objectName) return &item;
    return nullptr;
}

}  // namespace engine
