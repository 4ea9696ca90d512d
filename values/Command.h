#pragma once
// Command: a data asset that carries an argument and an action for whoever runs it.
// It has no behaviour of its own.

#include <any>
#include <functional>

#include "values/ObjectScriptable.h"

namespace Tavrin::ObjectEssentials {

// A command (marker).
class ICommandItem {
public:
    virtual ~ICommandItem() = default;
};

}  // namespace Tavrin::ObjectEssentials

namespace Tavrin::ObjectEssentials::Scriptable {

class Command : public ObjectScriptable, public ICommandItem {
public:
    using ActionType = std::function<void(ICommandItem&)>;

    const std::any& ArgsValue() const { return _argsValue; }
    virtual void SetArgsValue(std::any value) { _argsValue = std::move(value); }
    const ActionType& Action() const { return _action; }
    virtual void SetAction(ActionType action) { _action = std::move(action); }

private:
    std::any _argsValue;
    ActionType _action;
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
