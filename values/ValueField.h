#pragma once
// ValueField<T>: a handle to an observable value of type T, by registry key or by
// direct reference.
//
//   ValueField<int> _coinsField{"COINS"};
//   if (IValue<int>* coins = _coinsField.Item()) coins->Set(coins->Get() + 1);

#include <string>

#include "platform/core/Errors.h"
#include "values/ItemField.h"
#include "values/Value.h"
#include "values/Values.h"

namespace Tavrin::ObjectEssentials::Scriptable {

template <class T>
class ValueField : public ItemField<Value<T>, IValue<T>> {
    using Base = ItemField<Value<T>, IValue<T>>;

public:
    ValueField() = default;
    explicit ValueField(std::string key) : Base(std::move(key)) {}

    // By key: the registry's value of that key and type, or null (a missing key logs a
    // warning). Nothing is cached: callers that need speed keep the result.
    IValue<T>* Item() const override {
        switch (this->type) {
            case Base::Type::Scriptable: return this->item.Get();
            case Base::Type::Key: {
                Utils::Values* registry = Utils::Values::Default();
                return registry ? registry->template Get<T>(this->key) : nullptr;
            }
        }
        throw engine::ArgumentOutOfRangeError("A value handle has the unknown type " +
                                              std::to_string(static_cast<int>(this->type)) + ".");
    }

    static void DescribeFields(engine::FieldList<ValueField>& f) { Base::DescribeFields(f); }
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
