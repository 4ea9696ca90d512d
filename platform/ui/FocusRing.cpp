/*
 * Frames the focused button: each late update asks EventSystem for the focus, shows the image only
 * if the button shares the ring's root, then fits the ring to the button's world rectangle.
 */
#include "platform/ui/FocusRing.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FocusRing, "FocusRing");

void FocusRing::DescribeFields(FieldList<FocusRing>& f) {
    f.Add("image", &FocusRing::_image);
    f.Add("margin", &FocusRing::_margin);
}

void FocusRing::OnLateUpdate() {
    Image* image = _image.Get();
    if (!image) return;
    Transform& ring = GetTransform();
    SceneObject* focused = EventSystem::Focused();
    const RectTransform* target = focused ? RectTransform::Of(focused->GetTransform()) : nullptr;
    const bool mine = target && &focused->GetTransform().Root() == &ring.Root() && ring.Parent();
    // Only the image is switched, so this update keeps running and can show it again.
    if (image->Enabled() != mine) image->SetEnabled(mine);
    if (!mine) return;

    Transform& canvas = *ring.Parent();
    if (ring.SiblingIndex() != canvas.ChildCount() - 1) ring.SetAsLastSibling();
    RectTransform* own = RectTransform::Of(ring);
    if (!own) return;
    const Rect rect = target->WorldRect();
    const float scale = canvas.LossyScale().x > 0.0f ? canvas.LossyScale().x : 1.0f;
    // World size becomes canvas units before the margin goes on both sides: 200 x 80 at scale 0.5
    // with margin 12 gives 424 x 184.
    own->SetSizeDelta(Vector2(rect.width, rect.height) / scale + Vector2(2.0f * _margin));
    ring.SetPosition(Vector3(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, ring.Position().z));
}

}  // namespace engine
