#include "values/Values.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace Tavrin::ObjectEssentials::Scriptable::Utils {

ENGINE_REGISTER_ASSET(Values, "Values");

namespace {
// A Ref rather than a pointer: when the engine unloads its assets (at shutdown, or
// between the runs of a test) the root reads empty and is loaded again on next use.
engine::Ref<Values>& DefaultRegistry() {
    static engine::Ref<Values> registry;
    return registry;
}
}  // namespace

Values* Values::Default() {
    engine::Ref<Values>& registry = DefaultRegistry();
    if (!registry) registry = engine::Resources::Load<Values>(std::string(DEFAULT_FOLDER_PATH) + "/Values");
    return registry.Get();
}

IValue<>* Values::operator[](std::string_view key) {
    if (_keyVsValueCache.empty()) {
        for (KeyAndValue& entry : Enumerate()) _keyVsValueCache.emplace(std::move(entry.key), entry.value);
    }
    auto found = _keyVsValueCache.find(key);
    if (found == _keyVsValueCache.end()) {
        engine::Log::Warning("Value Key NotFound:{0}", key);
        return nullptr;
    }
    return found->second.Get();
}

std::vector<KeyAndValue> Values::Enumerate() const {
    std::vector<KeyAndValue> entries;
    std::vector<const Values*> path;
    Collect(entries, path);
    return entries;
}

void Values::Collect(std::vector<KeyAndValue>& into, std::vector<const Values*>& visited) const {
    // A group listed under itself, directly or further down, ends that branch instead
    // of walking it forever.
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
    visited.push_back(this);
    into.insert(into.end(), items.begin(), items.end());
    for (const engine::Ref<Values>& child : children)
        if (const Values* group = child.Get()) group->Collect(into, visited);
    visited.pop_back();
}

}  // namespace Tavrin::ObjectEssentials::Scriptable::Utils
