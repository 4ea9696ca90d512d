/*
 * Registers the Query asset type; its members are defined inline.
 */
#include "values/Query.h"

namespace Tavrin::ObjectEssentials::Scriptable {

ENGINE_REGISTER_ASSET(Query, "Query");

}  // namespace Tavrin::ObjectEssentials::Scriptable
