/*
 * Quits the application on one button and hides the pop-up on the other.
 */
#include "ui/PopUpPanel.h"

#include "platform/app/Application.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(PopUpPanel, "PopUpPanel");

void PopUpPanel::OnClickedButton() { engine::Application::Quit(); }
void PopUpPanel::OnClickedButtonNo() { Hide(true, nullptr); }
