#include "platform/ui/Graphic.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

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
    const Transform& transform = GetTransform();
    bool rebuild = _shapeChanged || context.screenEpoch != _builtScreenEpoch || SourcesChanged();
    if (!rebuild && transform.WorldChangeCount() != _builtWorldChanges) {
        // Set again to what it was (a scale written every frame, say): nothing to build.
        rebuild = transform.LocalToWorldMatrix() != _builtToScreen;
        _builtWorldChanges = transform.WorldChangeCount();
    }
    Rect rect = _builtRect;
    if (rebuild || context.layoutEpoch != _checkedLayoutEpoch) {
        rect = rectTransform->GetRect();
        rebuild = rebuild || rect != _builtRect;
        _checkedLayoutEpoch = context.layoutEpoch;
    }
    Color color = _color;
    color.a *= groupAlpha;
    if (rebuild) {
        _builtToScreen = transform.LocalToWorldMatrix();
        Build(_piece, rect, _builtToScreen, color);
        KeepSources();
        _builtWorldChanges = transform.WorldChangeCount();
        _builtScreenEpoch = context.screenEpoch;
        _builtRect = rect;
        _shapeChanged = false;
    } else if (_colorChanged || groupAlpha != _builtGroupAlpha) {
        if (color == _piece.color) {
            _colorChanged = false;
            _builtGroupAlpha = groupAlpha;
            return &_piece;
        }
        _piece.Recolor(color);
    } else {
        return &_piece;
    }
    _builtGroupAlpha = groupAlpha;
    _colorChanged = false;
    changed = true;
    return &_piece;
}

}  // namespace engine
