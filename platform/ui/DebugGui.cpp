/*
 * Records each control of an overlay as an Entry and, when ImGui is on, draws it at once in a
 * window of its own. BeginFrame resets the record and brings in the scripted input, the control
 * calls append entries, and EndFrame closes what is still open. Flowing controls get their
 * rectangle from Place, which moves a cursor down the innermost area or along the open row. A
 * slider that fills its row needs the width of controls not yet drawn, so EndRow measures it for
 * the next frame.
 */
#include "platform/ui/DebugGui.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/ui/FontAtlas.h"

namespace engine {
namespace {

// The window only holds its control, so it shows no frame or background, cannot be dragged, and
// stays out of ImGui's saved settings.
constexpr ImGuiWindowFlags ControlWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                           ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
constexpr float ButtonPadding = 8.0f;

ImU32 ToImGui(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

// ---- Frames

void DebugGui::BeginFrame(Vector2Int screenSize, bool withImGui) {
    _screen = screenSize;
    _imgui = withImGui;
    // Only the count is reset; the entries stay allocated for reuse by Add.
    _count = 0;
    _areas.clear();
    _row = Row{};
    _rowCount = 0;
    _sliderCount = 0;
    // What EndRow measured in the last frame becomes this frame's input, and the other list is
    // emptied to collect new measurements.
    std::swap(_rowTails, _nextRowTails);
    _nextRowTails.clear();
    // Scripted input lives for one overlay: presses that no button took are dropped here, and
    // those queued during an overlay wait for the next.
    _scriptedPresses.swap(_pendingPresses);
    _pendingPresses.clear();
    _scriptedSliders.swap(_pendingSliders);
    _pendingSliders.clear();
}

void DebugGui::EndFrame() {
    // A row left open is still measured, so its tail is known next frame.
    if (_row.index >= 0) EndRow();
    _areas.clear();
}

// Takes the next slot, growing the vector only when a frame has more entries than any before it.
// Each field is reset because the slot may hold an old control. The returned reference may dangle
// after another Add, so callers finish with it first.
DebugGui::Entry& DebugGui::Add(Kind kind, const Rect& rect, std::string_view text) {
    if (static_cast<std::size_t>(_count) == _entries.size()) _entries.emplace_back();
    Entry& entry = _entries[static_cast<std::size_t>(_count++)];
    entry.kind = kind;
    entry.rect = rect;
    entry.text.assign(text);  // reuses the entry's buffer from earlier frames
    entry.fontSize = DefaultFontSize;
    entry.color = Color::White();
    entry.value = entry.min = entry.max = 0.0f;
    entry.pressed = false;
    return entry;
}

// ---- Layout

float DebugGui::TextWidth(std::string_view text, float fontSize) const {
    const FontAtlas& font = FontAtlas::Get();
    float width = 0.0f;
    // Counts bytes, not characters: each byte outside ASCII is as wide as a question mark, so a
    // two-byte UTF-8 letter counts twice.
    for (char c : text) width += font.Find(static_cast<unsigned char>(c) < 128 ? static_cast<char32_t>(c) : U'?').advance;
    return width * fontSize / font.BakedSize();
}

DebugGui::Area& DebugGui::CurrentArea() {
    // With no area open the whole screen flows.
    if (_areas.empty()) _areas.push_back({{0.0f, 0.0f, static_cast<float>(_screen.x), static_cast<float>(_screen.y)}, static_cast<float>(_screen.y)});
    return _areas.back();
}

// Outside a row a control takes a whole line and moves the area's cursor down. Inside a row only x
// advances, and EndRow moves the cursor once for all of them.
Rect DebugGui::Place(float width, bool flexible) {
    Area& area = CurrentArea();
    float top = area.cursorTop;
    if (_row.index < 0) {
        area.cursorTop -= RowHeight + Spacing;
        return {area.rect.x, top - RowHeight, width > 0.0f && !flexible ? width : area.rect.width, RowHeight};
    }
    float w = width;
    if (flexible) {
        float tail = static_cast<std::size_t>(_row.index) < _rowTails.size() ? _rowTails[static_cast<std::size_t>(_row.index)] : 0.0f;
        // In an area at x 5 and 790 wide, a 100 wide label puts the slider at x 109. If a 30 wide
        // button follows, the tail is 34 and the slider gets 795 - 109 - 34 = 652, so the button
        // ends exactly at 795. In the first frame the tail is 0 and the button lands past the
        // edge.
        w = std::max(area.rect.x + area.rect.width - _row.x - tail, 0.0f);
    }
    Rect placed{_row.x, top - RowHeight, w, RowHeight};
    _row.x += w + Spacing;
    return placed;
}

void DebugGui::BeginArea(const Rect& rect) {
    Add(Kind::Area, rect, {});
    // Y points up, so the cursor starts at the top edge and decreases.
    _areas.push_back({rect, rect.y + rect.height});
}

void DebugGui::EndArea() {
    // The row must close before the pop, as EndRow moves the cursor of the area on top of the
    // stack.
    if (_row.index >= 0) EndRow();
    if (!_areas.empty()) _areas.pop_back();
}

void DebugGui::BeginRow() {
    if (_row.index >= 0) EndRow();
    // Rows are matched between frames by their order alone, so when rows appear or vanish, a
    // slider may use another row's tail for one frame.
    _row.index = _rowCount++;
    _row.x = CurrentArea().rect.x;
    _row.firstEntry = _count;
}

void DebugGui::EndRow() {
    if (_row.index < 0) return;
    // What follows the first slider (the row's flexible control) is its fixed tail: the
    // next frame's slider leaves that much room.
    float tail = 0.0f;
    bool afterFlexible = false;
    for (int i = _row.firstEntry; i < _count; ++i) {
        const Entry& entry = _entries[static_cast<std::size_t>(i)];
        if (afterFlexible) tail += entry.rect.width + Spacing;
        // Set after the sum above, so that the slider's own width stays out of the tail.
        if (entry.kind == Kind::Slider && !afterFlexible) afterFlexible = true;
    }
    if (_nextRowTails.size() <= static_cast<std::size_t>(_row.index)) _nextRowTails.resize(static_cast<std::size_t>(_row.index) + 1, 0.0f);
    _nextRowTails[static_cast<std::size_t>(_row.index)] = tail;
    if (!_areas.empty()) _areas.back().cursorTop -= RowHeight + Spacing;
    _row = Row{};
}

// ---- Controls

void DebugGui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    Entry& entry = Add(Kind::Label, rect, text);
    entry.fontSize = style.fontSize > 0.0f ? style.fontSize : DefaultFontSize;
    entry.color = style.color;
    if (_imgui) DrawWithImGui(entry, _count);
}

void DebugGui::Label(std::string_view text, float width) {
    Rect rect = Place(width > 0.0f ? width : TextWidth(text, DefaultFontSize), false);
    Entry& entry = Add(Kind::Label, rect, text);
    if (_imgui) DrawWithImGui(entry, _count);
}

bool DebugGui::TakeScriptedPress(std::string_view text) {
    auto found = std::find(_scriptedPresses.begin(), _scriptedPresses.end(), text);
    if (found == _scriptedPresses.end()) return false;
    // One script presses one button; pressing two with the same text takes two scripts.
    _scriptedPresses.erase(found);
    return true;
}

bool DebugGui::Button(const Rect& rect, std::string_view text) {
    Entry& entry = Add(Kind::Button, rect, text);
    entry.pressed = TakeScriptedPress(text);
    if (_imgui) DrawWithImGui(entry, _count);
    return entry.pressed;
}

bool DebugGui::Button(std::string_view text, float width) {
    return Button(Place(width > 0.0f ? width : TextWidth(text, DefaultFontSize) + 2.0f * ButtonPadding, false), text);
}

// The index is the call order, the same one that Slider(index) uses. If a slider was scripted
// twice, the later value wins, and scripted values are clamped like others.
float DebugGui::SliderValue(float value, float min, float max) {
    int index = _sliderCount++;
    for (const auto& [slider, scripted] : _scriptedSliders)
        if (slider == index) value = scripted;
    // std::clamp requires its bounds in order, so a reversed range such as 20 to -20 swaps them.
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

float DebugGui::HorizontalSlider(const Rect& rect, float value, float min, float max) {
    Entry& entry = Add(Kind::Slider, rect, {});
    entry.value = SliderValue(value, min, max);
    entry.min = min;
    entry.max = max;
    if (_imgui) DrawWithImGui(entry, _count);
    return entry.value;
}

float DebugGui::HorizontalSlider(float value, float min, float max, float width) {
    return HorizontalSlider(Place(width, width <= 0.0f), value, min, max);
}

// ---- Reading and scripting

const DebugGui::Entry* DebugGui::FindLabel(std::string_view text) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<std::size_t>(i)].kind == Kind::Label && _entries[static_cast<std::size_t>(i)].text == text)
            return &_entries[static_cast<std::size_t>(i)];
    return nullptr;
}

const DebugGui::Entry* DebugGui::FindButton(std::string_view text) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<std::size_t>(i)].kind == Kind::Button && _entries[static_cast<std::size_t>(i)].text == text)
            return &_entries[static_cast<std::size_t>(i)];
    return nullptr;
}

const DebugGui::Entry* DebugGui::Slider(int index) const {
    for (int i = 0; i < _count; ++i) {
        const Entry& entry = _entries[static_cast<std::size_t>(i)];
        // The index counts down only on sliders, so a negative one never matches and yields null.
        if (entry.kind == Kind::Slider && index-- == 0) return &entry;
    }
    return nullptr;
}

void DebugGui::ScriptButtonPress(std::string_view text) { _pendingPresses.emplace_back(text); }

void DebugGui::ScriptSlider(int index, float value) { _pendingSliders.emplace_back(index, value); }

// ---- Dear ImGui windows (window backend)

void DebugGui::DrawWithImGui(Entry& entry, int id) {
    // One borderless window per control, at the control's rectangle (ImGui's y points down).
    const Rect& r = entry.rect;
    // On a 600 pixel high screen, a control at y 10 with height 40 gets its window top at 550.
    ImGui::SetNextWindowPos(ImVec2(r.x, static_cast<float>(_screen.y) - r.y - r.height));
    // ImGui reads a size of 0 as a request to fit the content, hence the minimum of 1.
    ImGui::SetNextWindowSize(ImVec2(std::max(r.width, 1.0f), std::max(r.height, 1.0f)));
    char name[32];
    // The id comes from the entry count, so a control keeps its ImGui state, such as a drag, while
    // the number of controls before it stays the same.
    std::snprintf(name, sizeof name, "##debug%d", id);
    ImGuiWindowFlags flags = ControlWindow | (entry.kind == Kind::Label ? ImGuiWindowFlags_NoInputs : 0);
    // Pushed before Begin, which reads the padding, so that the control fills its rectangle.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::Begin(name, nullptr, flags);
    ImGui::SetWindowFontScale(entry.fontSize / FontAtlas::OverlayFontSize);
    char label[160];
    switch (entry.kind) {
        case Kind::Label:
            ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(entry.color));
            ImGui::TextUnformatted(entry.text.data(), entry.text.data() + entry.text.size());
            ImGui::PopStyleColor();
            break;
        case Kind::Button:
            // ImGui hides what follows ## but uses it for identity, so equal texts stay distinct.
            // Cutting the text at 120 bytes leaves room for that suffix in the buffer.
            std::snprintf(label, sizeof label, "%.*s##b%d", static_cast<int>(std::min<std::size_t>(entry.text.size(), 120)),
                          entry.text.data(), id);
            // Only ever sets the flag, so a scripted press survives when the mouse did nothing.
            if (ImGui::Button(label, ImVec2(r.width, r.height))) entry.pressed = true;
            break;
        case Kind::Slider: {
            float value = entry.value;
            std::snprintf(label, sizeof label, "##s%d", id);
            ImGui::SetNextItemWidth(r.width);
            if (ImGui::SliderFloat(label, &value, entry.min, entry.max, "%.2f")) entry.value = value;
            break;
        }
        case Kind::Area: break;
    }
    // ImGui wants End after each Begin, whatever Begin returned.
    ImGui::End();
    ImGui::PopStyleVar();
}

}  // namespace engine
