#include "platform/loop/HeadlessBackend.h"

#include "platform/core/Log.h"

namespace engine {

void HeadlessBackend::PollEvents(InputState& input, FrameRequests& requests) {
    for (const InputEvent& event : _script.TakeFrame()) {
        switch (event.kind) {
            case InputEvent::Kind::MouseMove: input.MouseMoved(event.position); break;
            case InputEvent::Kind::MouseButton: input.MouseButtonChanged(event.code, event.down); break;
            case InputEvent::Kind::Key: input.KeyChanged(static_cast<Key>(event.code), event.down); break;
            case InputEvent::Kind::Touch:
                input.SetTouchSupported(true);
                input.TouchChanged(event.code, event.phase, event.position);
                break;
            case InputEvent::Kind::PressOnObject:
                if (auto centre = ScriptedInput::Locate(event.objectName)) {
                    input.MouseMoved(*centre);
                    input.MouseButtonChanged(event.code, true);
                } else {
                    Log::Warning("Scripted input: there is no active widget named '{0}' to press", event.objectName);
                }
                break;
            case InputEvent::Kind::Pause: requests.pause = event.down; break;
            case InputEvent::Kind::Quit: requests.quit = true; break;
        }
    }
}

}  // namespace engine
