#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/input/KeyNames.h"

namespace app {

namespace {

constexpr int DRAG_FRAMES = 6;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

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
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

ScriptEvent ParseLine(const std::vector<std::string>& words, const std::string& where) {
    auto fail = [&](const std::string& why) -> ScriptError { return ScriptError(where + ": " + why); };
    ScriptEvent event;
    if (!Read(words[0], event.frame) || event.frame < 0) throw fail("\"" + words[0] + "\" is not a frame number");
    const std::string& verb = words.size() > 1 ? words[1] : std::string();
    const std::size_t arguments = words.size() - 2;
    if (verb == "click" && arguments == 1) {
        event.kind = ScriptEvent::Kind::Click;
        event.objectName = words[2];
    } else if (verb == "tap" && arguments == 2) {
        event.kind = ScriptEvent::Kind::Tap;
        if (!Read(words[2], event.position.x) || !Read(words[3], event.position.y))
            throw fail("tap needs two numbers, x and y");
    } else if (verb == "drag" && arguments == 1) {
        event.kind = ScriptEvent::Kind::Drag;
        if (!Read(words[2], event.position.x)) throw fail("drag needs a number of pixels");
    } else if (verb == "key" && arguments == 2 && (words[3] == "down" || words[3] == "up")) {
        event.kind = ScriptEvent::Kind::Key;
        auto key = engine::KeyFromName(words[2]);
        if (!key) throw fail("\"" + words[2] + "\" is not a key name");
        event.key = *key;
        event.down = words[3] == "down";
    } else if (verb == "capture" && arguments == 1) {
        event.kind = ScriptEvent::Kind::Capture;
        event.objectName = words[2];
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
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        events.push_back(ParseLine(words, name + ":" + std::to_string(number)));
    }
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<ScriptEvent> ReadInputScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), file.string());
}

std::vector<ScriptEvent> CapturesOf(const std::vector<ScriptEvent>& events) {
    std::vector<ScriptEvent> captures;
    for (const ScriptEvent& event : events)
        if (event.kind == ScriptEvent::Kind::Capture) captures.push_back(event);
    return captures;
}

void QueueInputScript(const std::vector<ScriptEvent>& events, engine::Vector2Int screenSize, engine::ScriptedInput& input) {
    const engine::Vector2 centre(static_cast<float>(screenSize.x) / 2.0f, static_cast<float>(screenSize.y) / 2.0f);
    for (const ScriptEvent& event : events) {
        const auto frame = static_cast<std::size_t>(event.frame);
        switch (event.kind) {
            case ScriptEvent::Kind::Click: input.AtFrame(frame).ClickOn(event.objectName); break;
            case ScriptEvent::Kind::Tap:
                input.AtFrame(frame).Touch(0, engine::TouchPhase::Began, event.position);
                input.AtFrame(frame + 1).Touch(0, engine::TouchPhase::Ended, event.position);
                break;
            case ScriptEvent::Kind::Drag: {
                input.AtFrame(frame).Touch(0, engine::TouchPhase::Began, centre);
                for (int step = 1; step <= DRAG_FRAMES; ++step) {
                    engine::Vector2 at = centre + engine::Vector2(event.position.x * static_cast<float>(step) / DRAG_FRAMES, 0.0f);
                    input.AtFrame(frame + static_cast<std::size_t>(step)).Touch(0, engine::TouchPhase::Moved, at);
                }
                engine::Vector2 end = centre + engine::Vector2(event.position.x, 0.0f);
                input.AtFrame(frame + DRAG_FRAMES + 1).Touch(0, engine::TouchPhase::Ended, end);
                break;
            }
            case ScriptEvent::Kind::Key:
                if (event.down) input.AtFrame(frame).KeyDown(event.key);
                else input.AtFrame(frame).KeyUp(event.key);
                break;
            case ScriptEvent::Kind::Capture: break;  // taken by the frame loop
        }
    }
    input.AtFrame(0);
}

}  // namespace app
