/*
 * Compares the view with the pause button's state and calls SetActive only when the two differ.
 */
#include "ui/PausedView.h"

#include "platform/scene/TypeRegistry.h"

namespace Pause {

ENGINE_REGISTER_COMPONENT(PausedView, "PausedView");

void PausedView::Follow() {
    if (!_pauseButton || !_view) return;
    const bool paused = !_pauseButton->Running();
    if (_view->ActiveSelf() != paused) _view->SetActive(paused);
}

}  // namespace Pause
