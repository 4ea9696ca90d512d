#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

const std::string& TypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return cache.emplace(type, std::move(name)).first->second;
}

}  // namespace engine
