#pragma once
// IValue<>: any observable value (the registry hands values out as this).
// IValue<T>: an observable value of type T: read it, set it, bind to its changes.

#include "values/IBinderProvider.h"

namespace Tavrin::ObjectEssentials {

template <class T = void>
class IValue;

template <>
class IValue<void> {
public:
    virtual ~IValue() = default;
};

template <class T>
class IValue : public virtual IValue<void>, public IBinderProvider<T> {
public:
    virtual T Get() = 0;
    // Stores the value and notifies every listener, also when it did not change.
    virtual void Set(const T& value) = 0;
};

}  // namespace Tavrin::ObjectEssentials
