/*
 * Writes the prefix and the installed version into the object's own Text once, at creation;
 * without a Text it does nothing.
 */
#include "ui/VersionText.h"

#include "platform/app/Application.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(VersionText, "VersionText");

void VersionText::OnCreate() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(_prefix + engine::Application::Version());
}
