/*
 * Both click handlers act on the panel the UI manager holds, which need not be the instance that
 * was clicked.
 */
#include "ui/SettingPanel.h"

#include "platform/core/Errors.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/SceneAccess.h"

ENGINE_REGISTER_COMPONENT(SettingPanel, "SettingPanel");

namespace {

// Throws instead of returning null, so callers can use the reference unchecked.
SettingPanel& RegisteredSettings() {
    if (SettingPanel* settings = Game::RequireUIManager().SettingPanel()) return *settings;
    throw engine::MissingReferenceError("The UI manager has no settings panel (_settingsPanel).");
}

}  // namespace

void SettingPanel::OnClickSettings() {
    SettingPanel& settings = RegisteredSettings();
    // Show throws on an active panel.
    if (!settings.Showing()) settings.Show(true, nullptr);
}

void SettingPanel::OnClickSettings2() {
    engine::SceneObject& object = RegisteredSettings().Owner();
    object.SetActive(!object.ActiveSelf());
}
