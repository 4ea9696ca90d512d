#pragma once
// The error kinds that engine and game code throw. Anything that escapes a hook,
// routine step, event handler or scheduled call is caught by the frame loop, logged
// with the object, component and hook it came from, and the frame goes on.

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

// An operation called in a state that does not allow it.
class InvalidOperationError : public EngineError {
public:
    explicit InvalidOperationError(const std::string& message = "Operation is not valid due to the current state of the object.")
        : EngineError(message) {}
};

class ArgumentOutOfRangeError : public EngineError {
public:
    explicit ArgumentOutOfRangeError(const std::string& message) : EngineError(message) {}
};

class InvalidCastError : public EngineError {
public:
    explicit InvalidCastError(const std::string& message) : EngineError(message) {}
};

// Text that does not have the expected form (a number that does not parse, say).
class FormatError : public EngineError {
public:
    explicit FormatError(const std::string& message) : EngineError(message) {}
};

// A reference that is empty or whose object has been destroyed was used.
class MissingReferenceError : public EngineError {
public:
    explicit MissingReferenceError(const std::string& message) : EngineError(message) {}
};

// Content (a scene file, a template, a data asset, a settings file) that cannot be used.
// The message names the file and the place in it.
class ContentError : public EngineError {
public:
    explicit ContentError(const std::string& message) : EngineError(message) {}
};

}  // namespace engine
