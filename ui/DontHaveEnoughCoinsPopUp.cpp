/*
 * Starts the pop-up's hide animation when its OK button is clicked.
 */
#include "ui/DontHaveEnoughCoinsPopUp.h"

#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(DontHaveEnoughCoinsPopUp, "DontHaveEnoughCoinsPopUp");

void DontHaveEnoughCoinsPopUp::OnClickOk() { Hide(true, nullptr); }
