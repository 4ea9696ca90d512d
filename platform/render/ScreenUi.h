#pragma once
// ScreenUi: what is drawn on the screen after the cameras, in this order: the frame's
// widgets (one Dear ImGui draw list in screen pixels) and the debug overlay's Dear ImGui
// windows. Whatever builds them (the UI module) hands them to the render module each frame
// before it draws (RenderModule::SubmitScreenUi); the frame draws what it was handed and
// then forgets it, so that rendering knows nothing of who made them. Both stay valid
// until the end of the frame's drawing.

struct ImDrawData;
struct ImDrawList;

namespace engine {

struct ScreenUi {
    const ImDrawList* widgets = nullptr;
    const ImDrawData* overlay = nullptr;
};

}  // namespace engine
