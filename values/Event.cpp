/*
 * Stores the caller and arguments before telling anyone, because listeners read them from the
 * event.
 */
#include "values/Event.h"

namespace Tavrin::ObjectEssentials::Scriptable {

ENGINE_REGISTER_ASSET(Event, "Event");

void Event::Raise(std::any caller, std::shared_ptr<IEventArgs> args) {
    _argsValue = std::move(args);
    _caller = std::move(caller);
    _binder.Raised(*this);
    // any_cast matches exact types, so the pointer goes in as IEvent*, not Event*.
    _baseBinder.Raised(std::any(static_cast<IEvent*>(this)));
    if (Raised.HasSubscribers()) Raised.Raise(*this);
}

}  // namespace Tavrin::ObjectEssentials::Scriptable
