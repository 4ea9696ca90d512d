/*
 * Ties a drawing widget to its RectTransform: a missing one is logged at creation, and enabling
 * the widget applies the layout if there is one.
 */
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
    if (RectTransform* rect = GetRectTransform()) rect->ApplyLayout();
}

}  // namespace engine
