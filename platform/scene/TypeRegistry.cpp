#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "platform/resources/DataAsset.h"
#include "platform/scene/Component.h"

namespace engine {
namespace {
template <class Entry>
struct Registry {
    std::vector<Entry> entries;
    // The entries found by type so far, by the address of their type's record: comparing
    // two different types' records compares their names, and cloning a tile asks for
    // every component's type.
    mutable std::unordered_map<const std::type_info*, std::size_t> byRecord;

    const Entry* Find(std::string_view name) const {
        for (const auto& entry : entries)
            if (entry.name == name) return &entry;
        return nullptr;
    }
    const Entry* Find(std::type_index type) const {
        for (const auto& entry : entries)
            if (entry.type == type) return &entry;
        return nullptr;
    }
    const Entry* Find(const std::type_info& type) const {
        if (auto found = byRecord.find(&type); found != byRecord.end()) return &entries[found->second];
        const Entry* entry = Find(std::type_index(type));
        if (entry) byRecord.emplace(&type, static_cast<std::size_t>(entry - entries.data()));
        return entry;
    }
    void Add(Entry entry) {
        if (Find(entry.name) || Find(entry.type)) {
            // Registering the same type twice (a header registered from two files) is
            // harmless; two different types under one name are a programming error.
            const Entry* existing = Find(entry.name);
            if (existing && existing->type != entry.type)
                throw InvalidOperationError("two types are registered as '" + entry.name + "'");
            return;
        }
        entries.push_back(std::move(entry));
    }
};

// Built on first use, so it exists even for a caller that runs during static initialisation.
Registry<ComponentType>& Components() {
    static Registry<ComponentType> registry;
    return registry;
}
Registry<AssetType>& Assets() {
    static Registry<AssetType> registry;
    return registry;
}
}  // namespace

const ComponentType* ComponentTypes::Find(std::string_view name) { return Components().Find(name); }
const ComponentType* ComponentTypes::Find(const std::type_info& type) { return Components().Find(type); }
void ComponentTypes::Add(ComponentType type) { Components().Add(std::move(type)); }
std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Components().entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

bool ComponentTypes::CallMethod(Component& target, std::string_view method) {
    // Matches the exact runtime type, so a subclass needs its own entry. An unregistered type, or
    // one without a call function, gives false.
    const ComponentType* type = Find(typeid(target));
    return type && type->call && type->call(target, method);
}

bool ComponentTypes::HasMethod(const Component& target, std::string_view method) {
    const ComponentType* type = Find(typeid(target));
    return type && type->hasMethod && type->hasMethod(method);
}

const AssetType* AssetTypes::Find(std::string_view name) { return Assets().Find(name); }
const AssetType* AssetTypes::Find(const std::type_info& type) { return Assets().Find(type); }
void AssetTypes::Add(AssetType type) { Assets().Add(std::move(type)); }

}  // namespace engine
