/*
 * Switches the global time scale between 0 and 1 on each click and keeps the sprite and back
 * button in step.
 */
#include "ui/PauseButton.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace Pause {

ENGINE_REGISTER_COMPONENT(PauseButton, "PauseButton");

void PauseButton::OnPointerClick() {
    // _pressed still holds the state before the click: true (running) gives scale 0, then flips to
    // false.
    engine::Time::SetTimeScale(_pressed ? 0.0f : 1.0f);
    _pressed = !_pressed;
    ValueChanged(_pressed);
}

void PauseButton::OnDestroy() {
    if (!_pressed) engine::Time::SetTimeScale(1.0f);
}

void PauseButton::ValueChanged(bool running) {
    if (engine::Image* image = _button ? _button->TargetImage() : nullptr)
        image->SetSprite(_pauseEnableAndDisableSprites[running ? 0 : 1]);
    if (backButton) backButton->SetActive(running);
}

}  // namespace Pause
