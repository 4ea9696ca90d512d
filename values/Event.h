#pragma once
// Event: a data asset raised with a caller and arguments. Listeners are told in this
// order:
//   1. the typed binder, with the event
//   2. the base binder, with the event untyped (std::any holding an IEvent*)
//   3. the Raised subscribers, with the event
// (not the order of a value's notification). Every listener reads Caller() and
// ArgsValue() of the raise in progress from the event.

#include <any>
#include <memory>

#include "platform/core/Event.h"
#include "values/Binder.h"
#include "values/IEvent.h"
#include "values/ObjectScriptable.h"

namespace Tavrin::ObjectEssentials::Scriptable {

class Event : public ObjectScriptable, public IEvent {
public:
    // Subscribers told at every raise, after both binders.
    engine::Event<IEvent&> Raised;

    ObjectEssentials::Binder<IEvent>& Binder() override { return _binder; }
    ObjectEssentials::Binder<std::any>& BaseBinder() { return _baseBinder; }

    // The arguments and the caller of the latest raise (kept until the next one).
    const std::shared_ptr<IEventArgs>& ArgsValue() const { return _argsValue; }
    const std::any& Caller() const { return _caller; }

    // Stores the caller and the arguments, then tells the listeners. A listener that
    // throws ends the raise; the caller and arguments stay stored.
    virtual void Raise(std::any caller, std::shared_ptr<IEventArgs> args);

private:
    std::shared_ptr<IEventArgs> _argsValue;
    std::any _caller;
    ObjectEssentials::Binder<IEvent> _binder;
    ObjectEssentials::Binder<std::any> _baseBinder;
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
