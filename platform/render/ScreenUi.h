#pragma once
// ScreenUi: what is drawn on the screen after the cameras, in this order: the frame's
// widgets (one Dear ImGui draw list in screen pixels) and the debug overlay's Dear ImGui
// windows. Whatever builds them (the UI module) hands them to the render module each frame
// before it draws (RenderModule::SubmitScreenUi); the frame draws what it was handed and
// then forgets it, so that rendering knows nothing of who made them. Both stay valid
// until the end of the frame's drawing. The widgets' list comes with a version that grows
// whenever it is put together again, so that an unchanged list is known without reading it.

#include <cstdint>

struct ImDrawData;
struct ImDrawList;

namespace engine {

struct ScreenUi {
    const ImDrawList* widgets = nullptr;
    std::uint64_t widgetsVersion = 0;  // equal versions: the same vertices and commands
    const ImDrawData* overlay = nullptr;
};

}  // namespace engine
