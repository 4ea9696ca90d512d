#pragma once
// Values: the registry through which code reaches observable values by key ("COINS").
// It is a tree of groups: each group has its own entries and child groups, and walks
// its own entries first, then each child's whole tree in turn (depth first).
//
//   IValue<int>* coins = Values::Default()->Get<int>("COINS");
//
// The root is the data asset "ValueGroups/Values". Lookups are served from a map filled
// at the first lookup; entries added to the lists later are not seen. Keys are meant to
// be unique across the tree; where two entries share one, the first in the walk wins.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/DataAsset.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "values/IValue.h"
#include "values/Value.h"

namespace Tavrin::ObjectEssentials::Scriptable::Utils {

struct KeyAndValue {
    std::string key;
    engine::Ref<Value<>> value;

    static void DescribeFields(engine::FieldList<KeyAndValue>& f) {
        f.Add("key", &KeyAndValue::key);
        f.Add("value", &KeyAndValue::value);
    }
};

class Values : public engine::DataAsset {
public:
    static constexpr std::string_view DEFAULT_FOLDER_PATH = "ValueGroups";
    // The names of the two lists, for the authoring tools.
    static constexpr std::string_view CHILDREN_FIELD = "children";
    static constexpr std::string_view KEY_VALUE_FIELD = "items";

    // The root registry, loaded at its first use and kept while it stays loaded; null
    // (with a warning from the loader) when the asset is missing.
    static Values* Default();

    // The value under `key`, or null with the warning "Value Key NotFound:<key>".
    IValue<>* operator[](std::string_view key);
    // The value under `key` if it is a value of T, else null (a missing key warns).
    template <class T>
    IValue<T>* Get(std::string_view key) {
        return dynamic_cast<IValue<T>*>((*this)[key]);
    }

    // Every entry of this group and its children, depth first.
    std::vector<KeyAndValue> Enumerate() const;

    const std::vector<engine::Ref<Values>>& Children() const { return children; }
    const std::vector<KeyAndValue>& Items() const { return items; }

    static void DescribeFields(engine::FieldList<Values>& f) {
        f.Add(std::string(CHILDREN_FIELD), &Values::children);
        f.Add(std::string(KEY_VALUE_FIELD), &Values::items);
    }

private:
    // `visited`: the groups from the root down to this one.
    void Collect(std::vector<KeyAndValue>& into, std::vector<const Values*>& visited) const;

    std::vector<engine::Ref<Values>> children;
    std::vector<KeyAndValue> items;
    std::map<std::string, engine::Ref<Value<>>, std::less<>> _keyVsValueCache;  // never stored
};

}  // namespace Tavrin::ObjectEssentials::Scriptable::Utils
