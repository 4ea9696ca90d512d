#pragma once
// Events of the value framework: data assets that scene objects share to tell each
// other that something happened, with a caller and arguments.

#include "values/IBinderProvider.h"

namespace Tavrin::ObjectEssentials {

// The arguments of an event; each event defines its own.
class IEventArgs {
public:
    virtual ~IEventArgs() = default;
};

// An event. Its typed binder's listeners receive the event itself and read the caller
// and the arguments of the raise from it.
class IEvent : public IBinderProvider<IEvent> {};

}  // namespace Tavrin::ObjectEssentials
