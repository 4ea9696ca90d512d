/*
 * Registers the Command asset type; its members are defined inline.
 */
#include "values/Command.h"

namespace Tavrin::ObjectEssentials::Scriptable {

ENGINE_REGISTER_ASSET(Command, "Command");

}  // namespace Tavrin::ObjectEssentials::Scriptable
