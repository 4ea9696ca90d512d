/*
 * Stands in for the Android runtime by appending each lookup and call to one journal, which
 * AndroidBridge exposes and clears. An object is nothing but a name that spells out the path
 * leading to it. In a browser build, Call also hands vibrator calls to WebServices before
 * recording them.
 */
#include "platform/app/AndroidBridge.h"

#ifdef __EMSCRIPTEN__
#include "platform/app/WebServices.h"
#endif

namespace engine {
namespace {
// A function-local static is built on first use, so the journal is ready even for calls made
// during static initialization.
std::vector<JavaCall>& Journal() {
    static std::vector<JavaCall> journal;
    return journal;
}

std::string Describe(const JavaArgument& argument) {
    if (auto* text = std::get_if<std::string>(&argument)) return *text;
    if (auto* number = std::get_if<std::int64_t>(&argument)) return std::to_string(*number);
    if (auto* number = std::get_if<int>(&argument)) return std::to_string(*number);
    return "[...]";
}

#ifdef __EMSCRIPTEN__
// In the browser the vibrator service's calls reach the browser's vibration.
void ForwardToBrowser(const std::string& target, const std::string& method, const std::vector<JavaArgument>& arguments) {
    // Matches the text that CallObject composes, such as
    // "currentActivity.getSystemService(vibrator)"; changing that format would stop the
    // forwarding.
    if (target.find("getSystemService(vibrator)") == std::string::npos) return;
    if (method == "cancel") return WebServices::CancelVibration();
    if (method != "vibrate" || arguments.empty()) return;
    if (auto* milliseconds = std::get_if<std::int64_t>(&arguments.front())) WebServices::Vibrate(*milliseconds);
    else if (auto* pattern = std::get_if<std::vector<std::int64_t>>(&arguments.front())) WebServices::Vibrate(*pattern);
}
#endif
}  // namespace

JavaObject JavaClass::GetStaticObject(const std::string& field) const {
    Journal().push_back({_name, "get " + field, {}});
    return JavaObject(field);
}

JavaObject JavaObject::CallObject(const std::string& method, std::vector<JavaArgument> arguments) const {
    // The name must be composed before the arguments are moved into the journal. Only the first
    // argument becomes part of it.
    std::string name = _name + "." + method + "(" + (arguments.empty() ? "" : Describe(arguments.front())) + ")";
    Journal().push_back({_name, method, std::move(arguments)});
    return JavaObject(name);
}

void JavaObject::Call(const std::string& method, std::vector<JavaArgument> arguments) const {
#ifdef __EMSCRIPTEN__
    ForwardToBrowser(_name, method, arguments);
#endif
    Journal().push_back({_name, method, std::move(arguments)});
}

bool AndroidBridge::Available() { return false; }
const std::vector<JavaCall>& AndroidBridge::Calls() { return Journal(); }
void AndroidBridge::ClearCalls() { Journal().clear(); }

}  // namespace engine
