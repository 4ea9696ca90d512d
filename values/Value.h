#pragma once
// Observable values: data assets that hold one typed value, keep it in the stored
// settings under their own id, and tell listeners whenever it is set.
//
// Value<> is the untyped part every value shares; Value<T> is the typed value. The
// concrete kinds that content names (IntValue, BoolValue, ...) are in ValueKinds.h.
//
// Reading goes to the stored settings once (the first read after the asset was
// enabled), then serves the copy in memory. Setting writes through at once and then
// notifies, in this order:
//   1. the base binder, with the value untyped (std::any)
//   2. the Changed subscribers, with the value itself
//   3. the typed binder, with the value as T
// A temporary value (isTemp) never reads or writes the stored settings.
//
// The id is the stored-settings key. Every value gets a fresh GUID when it is made; an
// asset file carries the id it was given when it was created, so what a value stores is
// found again in later runs. (A value made at run time keeps its fresh id, so what it
// stores is not found again.)

#include <any>
#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Json.h"
#include "platform/storage/StoredSettings.h"
#include "values/Binder.h"
#include "values/IValue.h"
#include "values/ObjectScriptable.h"
#include "values/PrefManager.h"

namespace Tavrin::ObjectEssentials::Scriptable {

template <class T = void>
class Value;

// ---- The untyped part

template <>
class Value<void> : public ObjectScriptable, public virtual IValue<> {
public:
    Value();

    // Raised after every set, after the base binder and before the typed binder.
    engine::Event<IValue<>&> Changed;

    // The stored-settings key of this value.
    const std::string& Id() const { return id; }
    bool IsTemp() const { return isTemp; }
    // Listeners that receive the new value untyped.
    ObjectEssentials::Binder<std::any>& BaseBinder() { return _baseBinder; }

    // The current value, untyped.
    virtual std::any GetValue() = 0;
    // Sets a value held untyped; throws InvalidCastError (changing nothing) when it does
    // not hold exactly this value's type.
    virtual void SetValue(const std::any& value) = 0;
    virtual void OnChangedEvent() = 0;
    // The designer command "ClearValue".
    virtual void ClearValueContext();
    // Forgets the stored value: memory back to the initial value, the key deleted.
    // Listeners are not told. A temporary value only logs that it is one.
    virtual void ClearValue() = 0;
    // The designer command "PrintValue": logs the current value.
    void PrintValue();

    template <class S>
    static void DescribeFields(engine::FieldList<S>& f) {
        f.Add("id", &Value<void>::id);
        f.Add("isTemp", &Value<void>::isTemp);
    }

protected:
    // The current value as text, for PrintValue.
    virtual std::string ValueText() = 0;

    std::string id;
    bool isTemp = false;

private:
    ObjectEssentials::Binder<std::any> _baseBinder;
};

// ---- The typed value

template <class T>
class Value : public Value<void>, public IValue<T> {
public:
    using ValueType = T;

    T Get() override { return CurrentValue(); }
    void Set(const T& value) override;
    ObjectEssentials::Binder<T>& Binder() override { return _binder; }

    // True once the value in memory has been read from the stored settings.
    bool Cached() const { return _cached; }
    const T& CurrentValue();
    operator T() { return CurrentValue(); }

    std::any GetValue() override { return std::any(CurrentValue()); }
    void SetValue(const std::any& value) override;
    void OnChangedEvent() override;
    void ClearValue() override;
    // Not cached and back to the initial value, temporary or not.
    void ResetOnBuild() override;

    // For a batch of stored writes that held a Set of this value and was rolled back:
    // brings the value in memory back in line with the stored settings, which hold the
    // old value again. (A temporary value has no stored copy and takes `previous`.)
    // Listeners are not told.
    void RevertTo(const T& previous);

    template <class S>
    static void DescribeFields(engine::FieldList<S>& f) {
        Value<void>::DescribeFields(f);
        f.Add("_initialValue", &Value::_initialValue);
    }

protected:
    // The asset was loaded or is being unloaded: the next read goes to the stored settings.
    void OnEnable() override { ForgetUnlessTemp(); }
    void OnDisable() override { ForgetUnlessTemp(); }
    std::string ValueText() override;

private:
    void ForgetUnlessTemp() {
        if (isTemp) return;
        _cached = false;
        _value = _initialValue;
    }

    T _initialValue{};
    T _value{};  // never stored with the asset
    ObjectEssentials::Binder<T> _binder;
    bool _cached = false;
    std::uint64_t _readAtRollback = 0;
};

// ---- Template definitions

template <class T>
const T& Value<T>::CurrentValue() {
    // A rolled-back batch of stored writes may have taken back what this value holds in
    // memory; the copy is then read again, so that memory never runs ahead of the store.
    if (isTemp || (_cached && _readAtRollback == engine::StoredSettings::RollbackCount())) return _value;
    _cached = true;
    _readAtRollback = engine::StoredSettings::RollbackCount();
    _value = PrefManager::Get<T>(id, _initialValue);
    return _value;
}

template <class T>
void Value<T>::Set(const T& value) {
    _value = value;
    if (!isTemp) PrefManager::Set<T>(id, value);
    OnChangedEvent();
}

template <class T>
void Value<T>::SetValue(const std::any& value) {
    const T* typed = std::any_cast<T>(&value);
    if (!typed) throw engine::InvalidCastError("'" + Name() + "' holds " + engine::TypeName(typeid(T)) + ", not " +
                                               engine::TypeName(value.type()));
    Set(*typed);
}

template <class T>
void Value<T>::OnChangedEvent() {
    BaseBinder().Raised(GetValue());
    if (Changed.HasSubscribers()) Changed.Raise(*this);
    _binder.Raised(CurrentValue());
}

template <class T>
void Value<T>::ClearValue() {
    if (isTemp) {
        engine::Log::Info("The Value is Temp");
        return;
    }
    _value = _initialValue;
    PrefManager::Delete(id);
    engine::Log::Info("{0} Cleared!", Name());
}

template <class T>
void Value<T>::ResetOnBuild() {
    _cached = false;
    _value = _initialValue;
}

template <class T>
void Value<T>::RevertTo(const T& previous) {
    if (isTemp) _value = previous;
    else ForgetUnlessTemp();
}

template <class T>
std::string Value<T>::ValueText() {
    if constexpr (std::is_same_v<T, std::string>) return CurrentValue();
    else return engine::Json::Write(CurrentValue());
}

}  // namespace Tavrin::ObjectEssentials::Scriptable
