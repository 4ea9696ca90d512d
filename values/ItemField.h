#pragma once
// ItemField: a handle that designers fill either with a registry key or with a direct
// reference to an asset. Code builds handles from a key; a designer may switch a
// component's handle to a direct reference.

#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace Tavrin::ObjectEssentials::Scriptable {

template <class TItem, class TInterfaceItem>
class ItemField {
public:
    enum class Type { Key = 0, Scriptable = 1 };

    ItemField() = default;
    explicit ItemField(std::string key) : type(Type::Key), key(std::move(key)) {}
    virtual ~ItemField() = default;

    // The item the handle names, or null. Looked up anew on every access.
    virtual TInterfaceItem* Item() const = 0;

    template <class S>
    static void DescribeFields(engine::FieldList<S>& f) {
        f.Add("type", &ItemField::type);
        f.Add("key", &ItemField::key);
        f.Add("item", &ItemField::item);
    }

    // Designer-set.
    Type type = Type::Key;
    std::string key;               // used when type is Key
    engine::Ref<TItem> item;       // used when type is Scriptable
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
