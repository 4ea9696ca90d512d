#pragma once
// The component and data-asset types that content files can name. Each type registers
// itself once, in its .cpp file, under the name that scene and asset files use:
//
//   ENGINE_REGISTER_COMPONENT(LevelCreator, "LevelCreator");
//   ENGINE_REGISTER_ASSET(PlayerSkins, "PlayerSkins");
//
// A registered type has a default constructor, its fields from DescribeFields and the
// methods that content may call from DescribeMethods (platform/scene/Methods.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Methods.h"

namespace engine {

class Component;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    bool isTransform = false;  // a Transform subclass (RectTransform): it replaces the object's transform
    // Reads the fields of `json` into the component (keys in `skip` are left alone).
    std::function<void(const JsonValue& json, Component& target, FieldReader& reader)> read;
    std::function<JsonValue(const Component& source, FieldWriter* writer)> write;
    std::function<void(const Component& from, Component& to, FieldCloner& cloner)> copy;
    // Calls the method of that name that the type lists; false when it lists none.
    std::function<bool(Component& target, std::string_view method)> call;
    std::function<bool(std::string_view method)> hasMethod;
};

class ComponentTypes {
public:
    template <class T>
    static bool Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        // These keys belong to the scene file itself; a field of one of these names could
        // never be set from content.
        for (const char* reserved : {"type", "id", "enabled"})
            if (FieldsOf<T>().Has(reserved))
                throw InvalidOperationError(name + " lists a field named \"" + reserved + "\", which scene files keep for themselves");
        Add(ComponentType{
            std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(detail::MakeComponent<T>()); },
            std::is_base_of_v<Transform, T>,
            [](const JsonValue& json, Component& target, FieldReader& reader) {
                FieldsOf<T>().Read(json, static_cast<T&>(target), reader, {"type", "id", "enabled"});
            },
            [](const Component& source, FieldWriter* writer) { return FieldsOf<T>().Write(static_cast<const T&>(source), writer); },
            [](const Component& from, Component& to, FieldCloner& cloner) {
                FieldsOf<T>().Copy(static_cast<const T&>(from), static_cast<T&>(to), cloner);
            },
            [](Component& target, std::string_view method) {
                const auto* call = MethodsOf<T>().Find(method);
                if (call) (*call)(static_cast<T&>(target));
                return call != nullptr;
            },
            [](std::string_view method) { return MethodsOf<T>().Find(method) != nullptr; }});
        return true;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    static std::vector<std::string> Names();

    // Calls `method` on `target` when the target's own (most derived) type is registered
    // and lists a method of that name; returns whether it did.
    static bool CallMethod(Component& target, std::string_view method);
    static bool HasMethod(const Component& target, std::string_view method);

private:
    static void Add(ComponentType type);
};

class DataAsset;

struct AssetType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
    std::function<void(const JsonValue& json, DataAsset& target, FieldReader& reader)> read;
    std::function<JsonValue(const DataAsset& source, FieldWriter* writer)> write;
};

class AssetTypes {
public:
    template <class T>
    static bool Register(std::string name);
    static const AssetType* Find(std::string_view name);
    static const AssetType* Find(const std::type_info& type);

private:
    static void Add(AssetType type);
};

}  // namespace engine

#define ENGINE_REGISTRATION_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTRATION_CONCAT(a, b) ENGINE_REGISTRATION_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT(Type, Name)                                                      \
    [[maybe_unused]] static const bool ENGINE_REGISTRATION_CONCAT(registered_component_, __LINE__) = \
        ::engine::ComponentTypes::Register<Type>(Name)
#define ENGINE_REGISTER_ASSET(Type, Name)                                                      \
    [[maybe_unused]] static const bool ENGINE_REGISTRATION_CONCAT(registered_asset_, __LINE__) = \
        ::engine::AssetTypes::Register<Type>(Name)
