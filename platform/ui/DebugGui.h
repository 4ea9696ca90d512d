#pragma once
// DebugGui: the immediate-mode overlay that behaviours draw in OnDebugGui, once per
// frame. Coordinates are screen pixels, origin bottom-left, y up, like everywhere: a
// rectangle's (x, y) is its bottom-left corner.
//
//   void OnDebugGui(engine::DebugGui& gui) override {
//       gui.Label({10, 10, 200, 40}, text, {35, engine::Color::White()});
//       gui.BeginArea({5, 5, width - 10, height - 10});
//       gui.BeginRow();
//       gui.Label("xOffset", 100);
//       offset.x = gui.HorizontalSlider(offset.x, -20, 20);
//       if (gui.Button("0", 30)) offset.x = 0;
//       gui.EndRow();
//       gui.EndArea();
//   }
//
// Calls with a rectangle place their control there. The others flow: inside an area
// (or the whole screen) from its top down, one row per control, or side by side between
// BeginRow and EndRow; a width of 0 means the text's own width for labels and buttons
// and the rest of the row for sliders.
//
// Every call is recorded, so headless tests can read what was drawn and drive the
// controls (ScriptButtonPress, ScriptSlider); on the window backend the same calls are
// also drawn as Dear ImGui windows. The record is valid until the next frame's overlay.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace engine {

struct GuiStyle {
    float fontSize = 0.0f;  // pixels; 0 = DebugGui::DefaultFontSize
    Color color = Color::White();
};

class DebugGui {
public:
    static constexpr float DefaultFontSize = 14.0f;
    static constexpr float RowHeight = 22.0f;
    static constexpr float Spacing = 4.0f;

    enum class Kind { Label, Button, Slider, Area };
    struct Entry {
        Kind kind = Kind::Label;
        Rect rect;
        std::string text;
        float fontSize = DefaultFontSize;
        Color color = Color::White();
        float value = 0.0f, min = 0.0f, max = 0.0f;  // sliders: the value returned
        bool pressed = false;                       // buttons: whether it returned true
    };

    // ---- Controls at a rectangle
    void Label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
    bool Button(const Rect& rect, std::string_view text);
    float HorizontalSlider(const Rect& rect, float value, float min, float max);

    // ---- Flowing controls
    void BeginArea(const Rect& rect);
    void EndArea();
    void BeginRow();
    void EndRow();
    void Label(std::string_view text, float width = 0.0f);
    bool Button(std::string_view text, float width = 0.0f);
    float HorizontalSlider(float value, float min, float max, float width = 0.0f);

    // ---- What was drawn in the last overlay
    int EntryCount() const { return _count; }
    const Entry& EntryAt(int index) const { return _entries[static_cast<std::size_t>(index)]; }
    const Entry* FindLabel(std::string_view text) const;
    const Entry* FindButton(std::string_view text) const;
    // The index-th slider drawn (in call order), or null.
    const Entry* Slider(int index) const;

    // ---- Driving it from tests: in the next overlay the first button with this text
    // returns true once, and the index-th slider returns this value.
    void ScriptButtonPress(std::string_view text);
    void ScriptSlider(int index, float value);

    // ---- For the UI module
    void BeginFrame(Vector2Int screenSize, bool withImGui);
    void EndFrame();

private:
    struct Area {
        Rect rect;
        float cursorTop;
    };
    struct Row {
        int index = -1;
        float x = 0.0f;
        int firstEntry = 0;
    };
    Entry& Add(Kind kind, const Rect& rect, std::string_view text);
    Area& CurrentArea();
    Rect Place(float width, bool flexible);
    float TextWidth(std::string_view text, float fontSize) const;
    bool TakeScriptedPress(std::string_view text);
    float SliderValue(float value, float min, float max);
    void DrawWithImGui(Entry& entry, int id);

    std::vector<Entry> _entries;  // reused from frame to frame: [0, _count) is this frame's
    int _count = 0;
    std::vector<Area> _areas;
    Row _row;
    int _rowCount = 0;
    std::vector<float> _rowTails;  // per row of the last frame: fixed width after its flexible control
    std::vector<float> _nextRowTails;
    int _sliderCount = 0;
    Vector2Int _screen{0, 0};
    bool _imgui = false;
    std::vector<std::string> _scriptedPresses, _pendingPresses;
    std::vector<std::pair<int, float>> _scriptedSliders, _pendingSliders;
};

}  // namespace engine
