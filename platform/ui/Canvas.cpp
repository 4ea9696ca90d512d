#include "platform/ui/Canvas.h"

#include "platform/core/Log.h"
#include "platform/render/SafeArea.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::DescribeFields(FieldList<Canvas>& f) { f.Add("sortingOrder", &Canvas::_sortingOrder); }

const CanvasScaler* Canvas::Scaler() const {
    const std::uint32_t version = Owner().ComponentsVersion();
    if (version != _scalerVersion || (_scaler && _scaler->IsBeingDestroyed())) {
        _scaler = GetComponent<CanvasScaler>();
        _scalerVersion = version;
    }
    return _scaler;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = Scaler();
    // The scaler's own flag, not whether it is live yet: while a scene wakes up, the canvas
    // may be enabled before the scaler that sits after it on the same object.
    if (!scaler || !scaler->Enabled() || !Owner().ActiveInHierarchy()) return 1.0f;
    return scaler->ScaleFactorFor(SafeArea::Area().Size());
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    for (const Transform* at = GetTransform().Parent(); at; at = at->Parent()) {
        const auto* outer = at->Owner().GetComponent<Canvas>();
        if (outer && outer->IsActiveAndEnabled()) return false;
    }
    return true;
}

void Canvas::FitToScreen() {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    float scale = ScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    // The screen less its unsafe edges (a notch, rounded corners): no control goes there.
    const Rect area = SafeArea::Area();
    Vector2 size = area.Size() / scale;
    // The pivot sits at the safe area's bottom-left corner, so canvas units times the scale
    // factor plus that corner are screen pixels.
    if (rect->AnchorMin() != Vector2(0.0f) || rect->AnchorMax() != Vector2(0.0f)) rect->SetAnchors(Vector2(0.0f), Vector2(0.0f));
    if (rect->Pivot() != Vector2(0.0f)) rect->SetPivot(Vector2(0.0f));
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != area.Min()) rect->SetAnchoredPosition(area.Min());
    Vector3 local = rect->LocalPosition();
    if (local.x != area.x || local.y != area.y) rect->SetLocalPosition(Vector3(area.x, area.y, local.z));
    Vector3 wanted(scale, scale, 1.0f);
    if (rect->LocalScale() != wanted) rect->SetLocalScale(wanted);
    if (rect->LocalRotation() != math::Identity()) rect->SetLocalRotation(math::Identity());
}

void Canvas::OnCreate() {
    if (!GetRectTransform()) Log::Error("The canvas on '{0}' needs a RectTransform; it draws nothing.", Name());
}

void Canvas::OnEnable() {
    detail::UiRegistry::Get().canvases.Add(this);
    FitToScreen();
}

void Canvas::OnDisable() { detail::UiRegistry::Get().canvases.Remove(this); }

}  // namespace engine
