#pragma once
// The bridge to the Android runtime: classes, their static fields and method calls on
// objects. On a desktop build there is no Android runtime; the bridge then stands in: it
// answers every lookup with an object that accepts calls, does nothing with them and
// records them, so that code written against the bridge runs and can be tested.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using JavaArgument = std::variant<std::int64_t, int, std::string, std::vector<std::int64_t>>;

struct JavaCall {
    std::string target;  // the object's name, e.g. "currentActivity.getSystemService(vibrator)"
    std::string method;
    std::vector<JavaArgument> arguments;
};

class JavaObject {
public:
    explicit JavaObject(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    // Calls a method that returns an object.
    JavaObject CallObject(const std::string& method, std::vector<JavaArgument> arguments = {}) const;
    // Calls a method whose result is not used.
    void Call(const std::string& method, std::vector<JavaArgument> arguments = {}) const;

private:
    std::string _name;
};

class JavaClass {
public:
    explicit JavaClass(std::string name) : _name(std::move(name)) {}
    JavaObject GetStaticObject(const std::string& field) const;

private:
    std::string _name;
};

class AndroidBridge {
public:
    // True when a real Android runtime answers; false for the stand-in of desktop builds.
    static bool Available();
    // Every call the stand-in was given, oldest first.
    static const std::vector<JavaCall>& Calls();
    static void ClearCalls();
};

}  // namespace engine
