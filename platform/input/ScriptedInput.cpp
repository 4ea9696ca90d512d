/*
 * Queues scripted events in one list per coming frame and plays them into an InputState. The event
 * methods append through Add at the cursor, so one frame's events play in the order they were
 * queued. ApplyFrame takes the front list through TakeFrame, which shifts the remaining lists and
 * the cursor down together, and may keep the emptied list as the spare that Add reuses.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Log.h"

namespace engine {

ScriptedInput& ScriptedInput::Add(InputEvent event) {
    // A frame's list reuses the storage of one already played, so that input given frame
    // after frame (the bot's) does not allocate each frame.
    while (_frames.size() <= _cursor) {
        // With the cursor at 2 and nothing queued, this adds three lists; the first gets the
        // spare's storage and the others start empty.
        _frames.emplace_back(std::move(_spare));
        _spare.clear();
    }
    _frames[_cursor].push_back(event);
    return *this;
}

ScriptedInput& ScriptedInput::MouseMove(Vector2 position) {
    return Add({InputEvent::Kind::MouseMove, position});
}
ScriptedInput& ScriptedInput::MouseDown(int button) {
    return Add({InputEvent::Kind::MouseButton, {}, button, true});
}
ScriptedInput& ScriptedInput::MouseUp(int button) {
    return Add({InputEvent::Kind::MouseButton, {}, button, false});
}
ScriptedInput& ScriptedInput::KeyDown(Key key) {
    return Add({InputEvent::Kind::Key, {}, static_cast<int>(key), true});
}
ScriptedInput& ScriptedInput::KeyUp(Key key) {
    return Add({InputEvent::Kind::Key, {}, static_cast<int>(key), false});
}
ScriptedInput& ScriptedInput::KeyPress(Key key) {
    KeyDown(key);
    // The cursor goes back after the release is queued, so calls chained after this one join the
    // press frame.
    ++_cursor;
    KeyUp(key);
    --_cursor;
    return *this;
}
ScriptedInput& ScriptedInput::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    return Add({InputEvent::Kind::Touch, position, fingerId, false, phase});
}
ScriptedInput& ScriptedInput::Click(Vector2 position, int button) {
    MouseMove(position).MouseDown(button);
    ++_cursor;
    MouseUp(button);
    --_cursor;
    return *this;
}
ScriptedInput& ScriptedInput::ClickOn(std::string_view objectName, int button) {
    InputEvent press{InputEvent::Kind::PressOnObject, {}, button, true};
    press.objectName = std::string(objectName);
    Add(std::move(press));
    ++_cursor;
    MouseUp(button);
    --_cursor;
    return *this;
}

namespace {
ScriptedInput::ObjectLocator& Locator() {
    static ScriptedInput::ObjectLocator locator;
    return locator;
}
}  // namespace

void ScriptedInput::SetObjectLocator(ObjectLocator locator) { Locator() = std::move(locator); }

std::optional<Vector2> ScriptedInput::Locate(std::string_view objectName) {
    // Calling an empty std::function would throw, so without an installed locator a name counts as
    // not found.
    return Locator() ? Locator()(objectName) : std::nullopt;
}

ScriptedInput& ScriptedInput::Pause(bool paused) { return Add({InputEvent::Kind::Pause, {}, 0, paused}); }
ScriptedInput& ScriptedInput::Quit() { return Add({InputEvent::Kind::Quit}); }

ScriptedInput& ScriptedInput::ThenNextFrame() {
    ++_cursor;
    return *this;
}

ScriptedInput& ScriptedInput::AtFrame(std::size_t framesAhead) {
    // Counts from the next frame to play, not from the cursor, so it can also move back to a frame
    // already filled.
    _cursor = framesAhead;
    return *this;
}

std::vector<InputEvent> ScriptedInput::TakeFrame() {
    // When the front list is taken, the list at index 2 moves to index 1 and the cursor follows
    // it. At 0 it stays, and new events join the coming frame.
    if (_cursor > 0) --_cursor;
    if (_frames.empty()) return {};
    std::vector<InputEvent> events = std::move(_frames.front());
    _frames.pop_front();
    return events;
}

void ScriptedInput::Clear() {
    _frames.clear();
    _cursor = 0;
}

void ScriptedInput::ApplyFrame(InputState& input, std::optional<bool>& pause, bool& quit) {
    if (_frames.empty()) return;
    std::vector<InputEvent> events = TakeFrame();
    for (const InputEvent& event : events) {
        switch (event.kind) {
            case InputEvent::Kind::MouseMove: input.MouseMoved(event.position); break;
            case InputEvent::Kind::MouseButton: input.MouseButtonChanged(event.code, event.down); break;
            case InputEvent::Kind::Key: input.KeyChanged(static_cast<Key>(event.code), event.down); break;
            case InputEvent::Kind::Touch:
                input.SetTouchSupported(true);
                input.TouchChanged(event.code, event.phase, event.position);
                break;
            case InputEvent::Kind::PressOnObject:
                // If the press fails, the release ClickOn queued for the next frame does nothing
                // unless the button is held for another reason, because MouseButtonChanged ignores
                // an unchanged state.
                if (auto centre = Locate(event.objectName)) {
                    input.MouseMoved(*centre);
                    input.MouseButtonChanged(event.code, true);
                } else {
                    Log::Warning("Scripted input: there is no active widget named '{0}' to press", event.objectName);
                }
                break;
            case InputEvent::Kind::Pause: pause = event.down; break;
            case InputEvent::Kind::Quit: quit = true; break;
        }
    }
    events.clear();
    // Clearing keeps the capacity, and the larger buffer wins, so a frame with few events does not
    // replace a roomier spare.
    if (events.capacity() > _spare.capacity()) _spare = std::move(events);
}

}  // namespace engine
