/*
 * Takes each frame's input, pause and quit requests from the script alone.
 */
#include "platform/loop/HeadlessBackend.h"

#include "platform/core/Log.h"

namespace engine {

void HeadlessBackend::PollEvents(InputState& input, FrameRequests& requests) {
    _script.ApplyFrame(input, requests.pause, requests.quit);
}

}  // namespace engine
