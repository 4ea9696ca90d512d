/*
 * Gives each value a fresh id and routes the designer commands to the typed overrides.
 */
#include "values/Value.h"

#include "platform/core/Guid.h"

namespace Tavrin::ObjectEssentials::Scriptable {

Value<void>::Value() : id(engine::Guid::NewText()) {}

void Value<void>::ClearValueContext() { ClearValue(); }

void Value<void>::PrintValue() { engine::Log::Info("{0}", ValueText()); }

}  // namespace Tavrin::ObjectEssentials::Scriptable
