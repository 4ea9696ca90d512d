/*
 * Turns compiler type names into readable ones and keeps the answers, so each type is normally
 * demangled once per cache. The two functions have separate caches.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the text with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}
}  // namespace

bool IsEngineType(const std::type_info& type) {
    static std::unordered_map<std::type_index, bool> cache;
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    return cache.emplace(type, Demangle(type).rfind("engine::", 0) == 0).first->second;
}

const std::string& TypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    std::string name = Demangle(type);
    // Only a leading "engine::" goes, eight characters; one inside template arguments stays.
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    // The returned reference stays valid as the cache grows, since unordered_map does not move its
    // elements when it rehashes.
    return cache.emplace(type, std::move(name)).first->second;
}

}  // namespace engine
