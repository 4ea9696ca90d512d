#include "platform/ui/UiTree.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRegistry.h"

namespace engine::detail {

UiRegistry& UiRegistry::Get() {
    static UiRegistry registry;
    return registry;
}

void CollectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : UiRegistry::Get().canvases.Items()) {
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        // Insertion keeps canvases of one sorting order in the order they were enabled,
        // and sorts a handful of canvases without a temporary buffer.
        auto at = out.end();
        while (at != out.begin() && (*(at - 1))->SortingOrder() > canvas->SortingOrder()) --at;
        out.insert(at, canvas);
    }
}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (const auto& component : at->Owner().Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group && group->IsActiveAndEnabled() && !group->Interactable()) return false;
        }
    }
    return true;
}

}  // namespace engine::detail
