#pragma once
// Readable C++ type names for messages ("LevelCreator", "Game::Player").

#include <string>
#include <typeinfo>

namespace engine {

// The demangled, namespace-qualified name of a type (cached per type).
const std::string& TypeName(const std::type_info& type);

}  // namespace engine
