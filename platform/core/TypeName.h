#pragma once
// Readable C++ type names for messages ("LevelCreator", "Game::Player").

#include <string>
#include <typeinfo>

namespace engine {

// The demangled, namespace-qualified name of a type (cached per type).
const std::string& TypeName(const std::type_info& type);

// True for the engine's own types (namespace engine): components such as colliders,
// renderers and widgets, as opposed to the game's behaviours with code of their own.
bool IsEngineType(const std::type_info& type);

}  // namespace engine
