#pragma once
// DataAsset: the base of assets made of designer data (JSON files under
// content/resources/ with a "type" member naming a registered asset type). The asset
// loader enables an asset when it has been loaded and disables it when it is unloaded.

#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

class DataAsset : public Object {
public:
    // The resources path it was loaded from ("ValueGroups/Values"), or empty for an asset
    // made at run time.
    const std::string& AssetPath() const { return _assetPath; }

protected:
    friend struct DataAssetAccess;
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    std::string _assetPath;
};

template <class T>
bool AssetTypes::Register(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    if (FieldsOf<T>().Has("type"))
        throw InvalidOperationError(name + " lists a field named \"type\", which asset files keep for the kind");
    Add(AssetType{std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<DataAsset>(new T()); },
                  [](const JsonValue& json, DataAsset& target, FieldReader& reader) {
                      FieldsOf<T>().Read(json, static_cast<T&>(target), reader, {"type"});
                  },
                  [](const DataAsset& source, FieldWriter* writer) {
                      return FieldsOf<T>().Write(static_cast<const T&>(source), writer);
                  }});
    return true;
}

}  // namespace engine
