#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Errors.h"
#include "platform/storage/JsonValue.h"

namespace engine {

JsonValue::Kind JsonValue::GetKind() const { return static_cast<Kind>(_data.index()); }

std::string_view JsonValue::KindName() const {
    switch (GetKind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Integer: return "an integer";
        case Kind::Float:
        case Kind::Double: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "?";
}

bool JsonValue::IsNumber() const {
    Kind kind = GetKind();
    return kind == Kind::Integer || kind == Kind::Float || kind == Kind::Double;
}

namespace {
[[noreturn]] void WrongKind(std::string_view expected, const JsonValue& value) {
    throw ContentError(fmt::format("expected {0}, found {1}", expected, value.KindName()));
}
}  // namespace

bool JsonValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&_data)) return *b;
    WrongKind("a boolean", *this);
}

std::int64_t JsonValue::AsInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&_data)) return *i;
    if (!IsNumber()) WrongKind("an integer", *this);
    double d = AsDouble();
    if (std::floor(d) != d || !std::isfinite(d)) WrongKind("an integer", *this);
    return static_cast<std::int64_t>(d);
}

double JsonValue::AsDouble() const {
    switch (GetKind()) {
        case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(_data));
        case Kind::Float: return static_cast<double>(std::get<SinglePrecision>(_data).value);
        case Kind::Double: return std::get<double>(_data);
        default: WrongKind("a number", *this);
    }
}

const std::string& JsonValue::AsString() const {
    if (auto* s = std::get_if<std::string>(&_data)) return *s;
    WrongKind("a string", *this);
}

const JsonValue::Array& JsonValue::AsArray() const {
    if (auto* a = std::get_if<Array>(&_data)) return *a;
    WrongKind("an array", *this);
}
JsonValue::Array& JsonValue::AsArray() {
    if (auto* a = std::get_if<Array>(&_data)) return *a;
    WrongKind("an array", *this);
}
const JsonValue::Object& JsonValue::AsObject() const {
    if (auto* o = std::get_if<Object>(&_data)) return *o;
    WrongKind("an object", *this);
}
JsonValue::Object& JsonValue::AsObject() {
    if (auto* o = std::get_if<Object>(&_data)) return *o;
    WrongKind("an object", *this);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    auto* object = std::get_if<Object>(&_data);
    if (!object) return nullptr;
    for (const auto& [name, value] : *object)
        if (name == key) return &value;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    if (IsNull()) _data = Object{};
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    auto& object = AsObject();
    object.emplace_back(std::move(key), std::move(value));
    return object.back().second;
}

JsonValue& JsonValue::Append(JsonValue value) {
    if (IsNull()) _data = Array{};
    auto& array = AsArray();
    array.push_back(std::move(value));
    return array.back();
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (IsNumber() && other.IsNumber()) {
        if (IsInteger() && other.IsInteger()) return AsInteger() == other.AsInteger();
        return AsDouble() == other.AsDouble();
    }
    return _data == other._data;
}

// ---- Parsing

namespace {

using nlohmann::json;

// Keeps object members in file order (nlohmann's default map sorts them).
using OrderedJson = nlohmann::ordered_json;

JsonValue FromOrdered(const OrderedJson& node) {
    switch (node.type()) {
        case OrderedJson::value_t::array: {
            JsonValue::Array array;
            array.reserve(node.size());
            for (const auto& item : node) array.push_back(FromOrdered(item));
            return JsonValue(std::move(array));
        }
        case OrderedJson::value_t::object: {
            JsonValue::Object object;
            for (auto it = node.begin(); it != node.end(); ++it) object.emplace_back(it.key(), FromOrdered(it.value()));
            return JsonValue(std::move(object));
        }
        case OrderedJson::value_t::null: return JsonValue();
        case OrderedJson::value_t::boolean: return JsonValue(node.get<bool>());
        case OrderedJson::value_t::number_integer: return JsonValue(node.get<std::int64_t>());
        case OrderedJson::value_t::number_unsigned: {
            auto value = node.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(INT64_MAX)) return JsonValue(static_cast<double>(value));
            return JsonValue(static_cast<std::int64_t>(value));
        }
        case OrderedJson::value_t::number_float: return JsonValue(node.get<double>());
        case OrderedJson::value_t::string: return JsonValue(node.get<std::string>());
        default: return JsonValue();
    }
}

void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace

JsonValue ParseJson(std::string_view text, std::string_view source) {
    try {
        return FromOrdered(OrderedJson::parse(text.begin(), text.end()));
    } catch (const OrderedJson::parse_error& error) {
        int line = 0, column = 0;
        std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        LineAndColumn(text, offset, line, column);
        std::string what = error.what();
        // nlohmann's message starts with its own position text; keep only the reason.
        auto reason = what.find("syntax error");
        if (reason != std::string::npos) what = what.substr(reason);
        throw ContentError(fmt::format("{0}:{1}:{2}: invalid JSON: {3}", source, line, column, what));
    }
}

JsonValue ReadJsonFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ContentError(fmt::format("{0}: cannot be read (missing or no access)", path));
    std::ostringstream text;
    text << file.rdbuf();
    return ParseJson(text.str(), path);
}

// ---- Printing

namespace {

void AppendString(std::string& out, const std::string& text) {
    out += json(text).dump();
}

// The shortest text that reads back as the same number of that precision.
template <class Number>
void AppendShortest(std::string& out, Number value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser build's standard library has no to_chars for floating point; fmt's
    // default form is the shortest round trip as well (fixed and exponent forms switch at
    // other lengths, which reads back the same).
    std::string digits = fmt::format("{}", value);
#else
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
#endif
    out += digits;
    if (digits.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void Print(const JsonValue& value, std::string& out, int indent, int depth) {
    auto newline = [&](int level) {
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * level), ' ');
    };
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Integer: out += std::to_string(value.AsInteger()); break;
        case JsonValue::Kind::Float: AppendShortest(out, static_cast<float>(value.AsDouble())); break;
        case JsonValue::Kind::Double: AppendShortest(out, value.AsDouble()); break;
        case JsonValue::Kind::String: AppendString(out, value.AsString()); break;
        case JsonValue::Kind::Array: {
            const auto& array = value.AsArray();
            out += '[';
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                Print(array[i], out, indent, depth + 1);
            }
            if (!array.empty()) newline(depth);
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            const auto& object = value.AsObject();
            out += '{';
            for (std::size_t i = 0; i < object.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                AppendString(out, object[i].first);
                out += indent > 0 ? ": " : ":";
                Print(object[i].second, out, indent, depth + 1);
            }
            if (!object.empty()) newline(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string PrintJson(const JsonValue& value, int indent) {
    std::string out;
    Print(value, out, indent, 0);
    return out;
}

}  // namespace engine
