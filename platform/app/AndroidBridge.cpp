#include "platform/app/AndroidBridge.h"

#include "platform/app/AppPlatform.h"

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
    AppPlatform::Forward(_name, method, arguments);
    Journal().push_back({_name, method, std::move(arguments)});
}

bool AndroidBridge::Available() { return false; }
const std::vector<JavaCall>& AndroidBridge::Calls() { return Journal(); }
void AndroidBridge::ClearCalls() { Journal().clear(); }

}  // namespace engine
