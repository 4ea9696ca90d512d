/*
 * Turns the text of an input script into events sorted by frame, and feeds them to the engine's
 * scripted input one frame at a time. Each line is cut into frame, verb and rest and then checked,
 * so a bad line throws while the script is read, before a frame is queued. The queueing relies on
 * the sort, as it finds a frame's events by binary search. A capture is not input, so the queueing
 * passes it over and the frame loop takes it from a separate list.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/FileBytes.h"
#include "platform/input/KeyNames.h"

namespace app {

namespace {

constexpr int DRAG_FRAMES = 6;

// The line split into its first two words and the rest, trimmed.
struct Line {
    std::string frame, verb, rest;
};

// A missing part stays empty: "12 click Test Interstitial Close" gives 12, click and the whole
// name, while "12" alone gives only the frame. The carriage return counts as a blank, so files
// with Windows line ends read the same.
Line Split(const std::string& text) {
    constexpr const char* SPACE = " \t\r\v\f";
    Line line;
    std::size_t at = 0;
    for (std::string* word : {&line.frame, &line.verb}) {
        const std::size_t begin = text.find_first_not_of(SPACE, at);
        if (begin == std::string::npos) return line;
        // With no blank after the word, find_first_of gives npos, and min turns that into the end
        // of the text.
        at = std::min(text.find_first_of(SPACE, begin), text.size());
        *word = text.substr(begin, at - begin);
    }
    const std::size_t begin = text.find_first_not_of(SPACE, at);
    if (begin != std::string::npos) line.rest = text.substr(begin, text.find_last_not_of(SPACE) + 1 - begin);
    return line;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// from_chars must use up the whole word, so "3.5" and "7a" are refused, as is a number too large
// for int.
bool Read(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [last, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && last == end;
}

// Pixels: strtof, as the browser's library has no from_chars for floats; the classic
// number form only (a locale's decimal comma is not read).
bool Read(const std::string& word, float& value) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word.front()))) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    // strtof also accepts inf and nan, which errno does not show; isfinite keeps them out of
    // positions.
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

ScriptEvent ParseLine(const Line& line, const std::string& where) {
    auto fail = [&](const std::string& why) -> ScriptError { return ScriptError(where + ": " + why); };
    ScriptEvent event;
    if (!Read(line.frame, event.frame) || event.frame < 0) throw fail("\"" + line.frame + "\" is not a frame number");
    const std::vector<std::string> arguments = Words(line.rest);
    // Click and capture take the rest of the line as it stands, since names and paths may have
    // blanks; the other verbs count words, so "tap 1 2 3" matches no form and gets the general
    // message.
    if (line.verb == "click" && !line.rest.empty()) {
        event.kind = ScriptEvent::Kind::Click;
        event.objectName = line.rest;  // names may have spaces ("Test Interstitial Close")
    } else if (line.verb == "tap" && arguments.size() == 2) {
        event.kind = ScriptEvent::Kind::Tap;
        if (!Read(arguments[0], event.position.x) || !Read(arguments[1], event.position.y))
            throw fail("tap needs two numbers, x and y");
    } else if (line.verb == "drag" && arguments.size() == 1) {
        event.kind = ScriptEvent::Kind::Drag;
        if (!Read(arguments[0], event.position.x)) throw fail("drag needs a number of pixels");
    } else if (line.verb == "key" && arguments.size() == 2 && (arguments[1] == "down" || arguments[1] == "up")) {
        event.kind = ScriptEvent::Kind::Key;
        auto key = engine::KeyFromName(arguments[0]);
        if (!key) throw fail("\"" + arguments[0] + "\" is not a key name");
        event.key = *key;
        event.down = arguments[1] == "down";
    } else if (line.verb == "capture" && !line.rest.empty()) {
        event.kind = ScriptEvent::Kind::Capture;
        event.objectName = line.rest;
    } else {
        throw fail("expected \"FRAME click NAME\", \"FRAME tap X Y\", \"FRAME drag DX\", \"FRAME key NAME down|up\" "
                   "or \"FRAME capture FILE\"");
    }
    return event;
}

}  // namespace

std::vector<ScriptEvent> ParseInputScript(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The cut comes before the line is split, so an object name or file name cannot contain #.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        Line parts = Split(line);
        if (parts.frame.empty()) continue;
        events.push_back(ParseLine(parts, name + ":" + std::to_string(number)));
    }
    // Stable, so lines of one frame keep the order of the file, which matters for a key that goes
    // down and up in the same frame.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<ScriptEvent> ReadInputScript(const std::filesystem::path& file) {
    std::string failure;
    std::optional<std::vector<std::uint8_t>> bytes = engine::ReadFileBytes(file, engine::TextFileLimit, &failure);
    if (!bytes) throw ScriptError(file.string() + ": " + failure);
    return ParseInputScript(std::string(bytes->begin(), bytes->end()), file.string());
}

std::vector<ScriptEvent> CapturesOf(const std::vector<ScriptEvent>& events) {
    std::vector<ScriptEvent> captures;
    for (const ScriptEvent& event : events)
        if (event.kind == ScriptEvent::Kind::Capture) captures.push_back(event);
    return captures;
}

// AtFrame counts from the frame about to run, so 0 stands for `frame` itself and 1 for the one
// after it.
void QueueScriptFrame(const std::vector<ScriptEvent>& events, int frame, engine::Vector2Int screenSize,
                      engine::ScriptedInput& input) {
    auto first = std::lower_bound(events.begin(), events.end(), frame,
                                  [](const ScriptEvent& event, int at) { return event.frame < at; });
    const engine::Vector2 centre(static_cast<float>(screenSize.x) / 2.0f, static_cast<float>(screenSize.y) / 2.0f);
    for (auto event = first; event != events.end() && event->frame == frame; ++event) {
        switch (event->kind) {
            case ScriptEvent::Kind::Click: input.AtFrame(0).ClickOn(event->objectName); break;
            case ScriptEvent::Kind::Tap:
                input.AtFrame(0).Touch(0, engine::TouchPhase::Began, event->position);
                input.AtFrame(1).Touch(0, engine::TouchPhase::Ended, event->position);
                break;
            // A drag of -120 begins at the centre, moves to -20, -40 and on to -120 over the next
            // six frames, and lifts there in the seventh. Each step is worked out from the whole
            // distance, so rounding does not add up.
            case ScriptEvent::Kind::Drag: {
                input.AtFrame(0).Touch(0, engine::TouchPhase::Began, centre);
                for (int step = 1; step <= DRAG_FRAMES; ++step) {
                    const float along = event->position.x * static_cast<float>(step) / DRAG_FRAMES;
                    input.AtFrame(static_cast<std::size_t>(step)).Touch(0, engine::TouchPhase::Moved, centre + engine::Vector2(along, 0.0f));
                }
                input.AtFrame(DRAG_FRAMES + 1).Touch(0, engine::TouchPhase::Ended, centre + engine::Vector2(event->position.x, 0.0f));
                break;
            }
            case ScriptEvent::Kind::Key:
                if (event->down) input.AtFrame(0).KeyDown(event->key);
                else input.AtFrame(0).KeyUp(event->key);
                break;
            case ScriptEvent::Kind::Capture: break;  // taken by the frame loop
        }
    }
    // A tap or drag has named later frames; the last one named is the current frame again.
    input.AtFrame(0);
}

}  // namespace app
