/*
 * Registers each concrete value class of the header as an engine asset, under a literal name
 * spelled like the class; a kind added there needs its own entry here as well.
 */
#include "values/ValueKinds.h"

namespace Tavrin::ObjectEssentials::Scriptable {

ENGINE_REGISTER_ASSET(IntValue, "IntValue");
ENGINE_REGISTER_ASSET(FloatValue, "FloatValue");
ENGINE_REGISTER_ASSET(BoolValue, "BoolValue");
ENGINE_REGISTER_ASSET(StringValue, "StringValue");
ENGINE_REGISTER_ASSET(LongValue, "LongValue");
ENGINE_REGISTER_ASSET(DoubleValue, "DoubleValue");
ENGINE_REGISTER_ASSET(Vector2Value, "Vector2Value");
ENGINE_REGISTER_ASSET(Vector2IntValue, "Vector2IntValue");
ENGINE_REGISTER_ASSET(Vector3Value, "Vector3Value");
ENGINE_REGISTER_ASSET(Vector3IntValue, "Vector3IntValue");

}  // namespace Tavrin::ObjectEssentials::Scriptable
