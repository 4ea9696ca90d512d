#pragma once
// The kinds of observable value that content files name. Each is a Value<T> with no
// members of its own; how each is stored is the codec's affair (PrefManager.h).
//
//   IntValue, FloatValue, BoolValue, StringValue         the store's own slots
//   LongValue, DoubleValue, Vector2Value, Vector2IntValue,
//   Vector3Value, Vector3IntValue                        JSON text

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "values/Value.h"

namespace Tavrin::ObjectEssentials::Scriptable {

class IntValue final : public Value<int> {};
class FloatValue final : public Value<float> {};
class BoolValue final : public Value<bool> {};
class StringValue final : public Value<std::string> {};
class LongValue final : public Value<std::int64_t> {};
class DoubleValue final : public Value<double> {};
class Vector2Value final : public Value<engine::Vector2> {};
class Vector2IntValue final : public Value<engine::Vector2Int> {};
class Vector3Value final : public Value<engine::Vector3> {};
class Vector3IntValue final : public Value<engine::Vector3Int> {};

}  // namespace Tavrin::ObjectEssentials::Scriptable
