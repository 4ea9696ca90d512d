/*
 * Asks the level manager for the time left on enabling and at every update, and shows it or starts
 * hiding.
 */
#include "ui/ContinueWaitPanel.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/scene/TypeRegistry.h"
#include "ui/SceneAccess.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(ContinueWaitPanel, "ContinueWaitPanel");

void ContinueWaitPanel::OnEnable() {
    ShowHidable::OnEnable();
    Refresh();
}

void ContinueWaitPanel::OnUpdate() { Refresh(); }

void ContinueWaitPanel::Refresh() {
    if (std::optional<float> left = RequireLevelManager().TimeLeftToContinue()) {
        _text->SetText(std::to_string(static_cast<int>(std::ceil(*left))));
    } else if (CurrentShowState() != ShowState::HideAnimation) {
        Hide(true, nullptr);
    }
}

}  // namespace Game
