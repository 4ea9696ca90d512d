/*
 * Keeps a widget's built piece between draws and does the least work that brings it up to date.
 * Piece rebuilds it when shape, screen, sources, transform or rectangle differ, only recolours it
 * when just the colour or group alpha does, and otherwise returns it as it is. Its `changed`
 * result is true only after a rebuild or a recolour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct Graphic::Kept {
    UiPiece piece;
    std::uint32_t worldChanges = 0;
    Matrix4 toScreen{1.0f};
    std::uint64_t screenEpoch = 0;
    std::uint64_t checkedLayoutEpoch = 0;  // the rectangle was the built one then
    Rect rect;
    float groupAlpha = 1.0f;
};

// Defined here, where Kept is a complete type, as destroying _kept requires.
Graphic::Graphic() = default;
Graphic::~Graphic() = default;

const UiPiece& Graphic::KeptPiece() const { return _kept->piece; }

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetTransform()); }

void Graphic::OnCreate() {
    if (!GetRectTransform()) Log::Error("The widget on '{0}' needs a RectTransform; it draws nothing.", Name());
}

void Graphic::OnEnable() {
    // Content loading and cloning write the fields directly, before this: what was kept
    // while the widget was away is built again.
    _shapeChanged = true;
    if (RectTransform* rect = GetRectTransform()) rect->ApplyLayout();
}

const UiPiece* Graphic::Piece(float groupAlpha, const UiDrawContext& context, bool& changed) {
    changed = false;
    RectTransform* rectTransform = GetRectTransform();
    if (!rectTransform) return nullptr;
    if (!_kept) _kept = std::make_unique<Kept>();
    Kept& kept = *_kept;
    const Transform& transform = GetTransform();
    bool rebuild = _shapeChanged || context.screenEpoch != kept.screenEpoch || SourcesChanged(kept.piece);
    if (!rebuild && transform.WorldChangeCount() != kept.worldChanges) {
        // Set again to what it was (a scale written every frame, say): nothing to build.
        rebuild = transform.LocalToWorldMatrix() != kept.toScreen;
        // Stored even when the matrix is equal, so the next call skips the comparison.
        kept.worldChanges = transform.WorldChangeCount();
    }
    Rect rect = kept.rect;
    // The rectangle is read again only once per layout epoch, or for a rebuild; an equal one
    // leaves the piece alone.
    if (rebuild || context.layoutEpoch != kept.checkedLayoutEpoch) {
        rect = rectTransform->GetRect();
        rebuild = rebuild || rect != kept.rect;
        kept.checkedLayoutEpoch = context.layoutEpoch;
    }
    Color color = _color;
    color.a *= groupAlpha;
    if (rebuild) {
        kept.toScreen = transform.LocalToWorldMatrix();
        Build(kept.piece, rect, kept.toScreen, color);
        kept.worldChanges = transform.WorldChangeCount();
        kept.screenEpoch = context.screenEpoch;
        kept.rect = rect;
        _shapeChanged = false;
    } else if (_colorChanged || groupAlpha != kept.groupAlpha) {
        _colorChanged = false;
        kept.groupAlpha = groupAlpha;
        // Different inputs can give the same product: with _color.a at 0, a group fading from 1 to
        // 0.5 still yields alpha 0, so `changed` stays false.
        if (color == kept.piece.color) return &kept.piece;
        kept.piece.Recolor(color);
    } else {
        return &kept.piece;
    }
    kept.groupAlpha = groupAlpha;
    _colorChanged = false;
    changed = true;
    return &kept.piece;
}

}  // namespace engine
