#pragma once
// JsonValue: a JSON document as a plain value (null, bool, integer, number, text,
// array, object with keys in file order). Parsing and printing use nlohmann-json inside
// Json.cpp, so that this header stays light.
//
// Numbers keep their kind: 64-bit integers stay integers, and a number that was written
// from a float is printed in the shortest form that reads back as the same float, from a
// double in the shortest form that reads back as the same double.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;
    enum class Kind { Null, Bool, Integer, Float, Double, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : _data(value) {}
    JsonValue(int value) : _data(static_cast<std::int64_t>(value)) {}
    JsonValue(std::int64_t value) : _data(value) {}
    JsonValue(float value) : _data(SinglePrecision{value}) {}
    JsonValue(double value) : _data(value) {}
    JsonValue(std::string value) : _data(std::move(value)) {}
    JsonValue(const char* value) : _data(std::string(value)) {}
    JsonValue(Array value) : _data(std::move(value)) {}
    JsonValue(Object value) : _data(std::move(value)) {}
    static JsonValue MakeArray() { return JsonValue(Array{}); }
    static JsonValue MakeObject() { return JsonValue(Object{}); }

    Kind GetKind() const;
    std::string_view KindName() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const;
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Each accessor expects the matching kind (numbers convert among themselves) and
    // throws ContentError otherwise.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    // Object members: the value of `key`, or null when there is none.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    // Adds or replaces a member (the value must be an object).
    JsonValue& Set(std::string key, JsonValue value);
    // Appends to an array.
    JsonValue& Append(JsonValue value);

    bool operator==(const JsonValue& other) const;

private:
    struct SinglePrecision {
        float value;
        bool operator==(const SinglePrecision&) const = default;
    };
    std::variant<std::nullptr_t, bool, std::int64_t, SinglePrecision, double, std::string, Array, Object> _data{nullptr};
};

// Containers nest at most this deep in text that is parsed.
constexpr int MaxJsonDepth = 256;

// Parses JSON text: all of it, to the last byte. Errors (text that is not JSON, a number
// beyond the range of a double, nesting deeper than MaxJsonDepth, a key twice in one
// object) throw ContentError naming `source`, the line and the column.
JsonValue ParseJson(std::string_view text, std::string_view source);
// Reads and parses a file; a missing or unreadable file throws ContentError too.
JsonValue ReadJsonFile(const std::string& path);
// Compact JSON text, or indented by `indent` spaces when indent > 0. It reads back as the
// same value; what has no JSON form (an infinite or NaN number, text that is not UTF-8)
// throws ArgumentOutOfRangeError.
std::string PrintJson(const JsonValue& value, int indent = 0);
// One line of JSON-like text for messages: never throws, and names what JSON cannot hold.
std::string DescribeJson(const JsonValue& value);

}  // namespace engine
