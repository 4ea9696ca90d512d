#pragma once
// Something that offers a typed binder of its own (observable values, events).

#include "values/Binder.h"

namespace Tavrin::ObjectEssentials {

template <class T>
class IBinderProvider {
public:
    virtual ~IBinderProvider() = default;
    virtual ObjectEssentials::Binder<T>& Binder() = 0;
};

}  // namespace Tavrin::ObjectEssentials
