/*
 * Gives a JSON value its typed access and edits, turns text into such values and prints them back.
 * Reads go through accessors that throw ContentError when the kind does not fit, so the parser and
 * the printer share one set of conversion rules. Parsing runs nlohmann's event parser over an
 * iterator that records its position, while a builder keeps the unfinished containers on a stack.
 * Either side can refuse the text, and both refusals become one error with source, line and
 * column. Printing is a recursive walk whose strictness decides whether a value without a JSON
 * form throws or is shown as a substitute.
 */
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "platform/core/Errors.h"
#include "platform/core/FileBytes.h"
#include "platform/core/PlatformTraits.h"
#include "platform/core/Utf8.h"
#include "platform/storage/JsonValue.h"

namespace engine {

// The variant's index is used as the kind, so the enumerators of Kind must stay in the order of
// the variant's alternatives. Reordering one without the other would misname values and send the
// switches below to the wrong alternative.
JsonValue::Kind JsonValue::GetKind() const { return static_cast<Kind>(_data.index()); }

// The names carry their article because they are placed straight into "expected ..., found ...".
// Float and Double share a name, as their precision does not matter to someone who edits content.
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
// Being noreturn lets the accessors below end with this call and still have no path that lacks a
// return value.
[[noreturn]] void WrongKind(std::string_view expected, const JsonValue& value) {
    throw ContentError(fmt::format("expected {0}, found {1}", expected, value.KindName()));
}
}  // namespace

// There is no conversion from other kinds: the number 1 and the string "true" both throw.
bool JsonValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&_data)) return *b;
    WrongKind("a boolean", *this);
}

// Accepts a floating-point value too when it is whole: 3.0 gives 3, while 3.5 throws.
std::int64_t JsonValue::AsInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&_data)) return *i;
    if (!IsNumber()) WrongKind("an integer", *this);
    double d = AsDouble();
    // Infinity equals its own floor, so it needs the isfinite test; NaN already fails the
    // comparison, as it is unequal to itself.
    if (std::floor(d) != d || !std::isfinite(d)) WrongKind("an integer", *this);
    // -2^63 and 2^63 are exact doubles; a double outside [-2^63, 2^63) has no int64 form.
    constexpr double Limit = 9223372036854775808.0;
    // The bounds differ on purpose: -2^63 fits and passes, 2^63 does not and throws. Casting a
    // double outside the range would be undefined behaviour.
    if (d < -Limit || d >= Limit) throw ContentError(fmt::format("the number {0} is out of range", d));
    return static_cast<std::int64_t>(d);
}

// Integers beyond 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992. Use
// AsInteger where the exact value matters.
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

// Searches the members one after another, so the cost grows with the size of the object. Null
// means either that the key is missing or that this value is no object; it does not throw in
// either case.
const JsonValue* JsonValue::Find(std::string_view key) const {
    auto* object = std::get_if<Object>(&_data);
    if (!object) return nullptr;
    for (const auto& [name, value] : *object)
        if (name == key) return &value;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    // Casting const away is allowed because this overload runs on a value that is not const.
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

// A null value turns into an object first, so a tree can be built from an empty value. Any other
// kind that is not an object finds no key and then throws in AsObject.
JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    if (IsNull()) _data = Object{};
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        // A replaced value keeps the key's place in the order, so setting it again does not move
        // it in printed output.
        return *existing;
    }
    auto& object = AsObject();
    object.emplace_back(std::move(key), std::move(value));
    return object.back().second;
}

// Like Set, this makes a null value into the container it needs; a value that is neither null nor
// an array throws.
JsonValue& JsonValue::Append(JsonValue value) {
    if (IsNull()) _data = Array{};
    auto& array = AsArray();
    array.push_back(std::move(value));
    return array.back();
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (IsNumber() && other.IsNumber()) {
        // Two integers are compared as integers, since as doubles 2^53 and 2^53 + 1 would come out
        // equal. Other pairs of numbers compare by value across kinds, so 1 equals 1.0.
        if (IsInteger() && other.IsInteger()) return AsInteger() == other.AsInteger();
        return AsDouble() == other.AsDouble();
    }
    // Members are compared in their stored order, so {"a":1,"b":2} differs from {"b":2,"a":1}.
    // Nested elements come back through this operator and get the same number rules.
    return _data == other._data;
}

// ---- Parsing

namespace {

using OrderedJson = nlohmann::ordered_json;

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

[[noreturn]] void FailAt(std::string_view text, std::size_t offset, std::string_view source, std::string_view what) {
    int line = 0, column = 0;
    LineAndColumn(text, offset, line, column);
    throw ContentError(fmt::format("{0}:{1}:{2}: invalid JSON: {3}", source, line, column, what));
}

// Walks the text for nlohmann's reader and remembers the last byte it read, so that the
// builder below knows where in the text each of its events happens.
class TrackingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The parser copies its iterators, so the position goes to a slot outside them that all copies
    // share.
    TrackingIterator(const char* at, const char** lastRead) : _at(at), _lastRead(lastRead) {}
    const char& operator*() const {
        *_lastRead = _at;
        return *_at;
    }
    TrackingIterator& operator++() {
        ++_at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++_at;
        return before;
    }
    // Only the place in the text counts, which lets the parser compare a moving iterator with the
    // end.
    bool operator==(const TrackingIterator& other) const { return _at == other._at; }

private:
    const char* _at;
    const char** _lastRead;
};

// Builds a JsonValue straight from nlohmann's event parser, which keeps its own state on
// the heap: neither the parser nor this builder recurses, so a deep text cannot overflow
// the stack. The nesting limit is checked as containers open, and a key that an object
// already has is refused (which of the two would count is anyone's guess).
class Builder {
public:
    using string_t = OrderedJson::string_t;
    using binary_t = OrderedJson::binary_t;

    // Takes the address of the position slot, not its value, because the position moves on while
    // the builder is in use.
    explicit Builder(const char* const* lastRead, const char* begin) : _lastRead(lastRead), _begin(begin) {}

    // An event handler returns true to let the parser go on; false stops it and makes sax_parse
    // return false.
    bool null() { return Add(JsonValue()); }
    bool boolean(bool value) { return Add(JsonValue(value)); }
    bool number_integer(std::int64_t value) { return Add(JsonValue(value)); }
    bool number_unsigned(std::uint64_t value) {
        // Numbers above the int64 range become doubles and may lose digits: 18446744073709551615
        // is stored as 2^64.
        if (value > static_cast<std::uint64_t>(INT64_MAX)) return Add(JsonValue(static_cast<double>(value)));
        return Add(JsonValue(static_cast<std::int64_t>(value)));
    }
    bool number_float(double value, const string_t&) { return Add(JsonValue(value)); }
    bool string(string_t& value) { return Add(JsonValue(std::move(value))); }
    bool binary(binary_t&) { return Refuse("binary data"); }  // never raised for JSON text
    bool start_object(std::size_t) { return Open(JsonValue::MakeObject()); }
    bool key(string_t& name) {
        Container& object = _open.back();
        // The set belongs to one open object, so a nested object may use the same key again. The
        // insert copies the name and has to come before the move on the next line.
        if (!object.keys.insert(name).second) return Refuse(fmt::format("the key \"{0}\" appears twice in one object", name));
        object.pendingKey = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::MakeArray()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        // The parser's position counts the bytes read, so the last one read lies one lower:
        // position 5 is offset 4. Zero is kept from wrapping round.
        _errorOffset = position > 0 ? position - 1 : 0;
        _error = ReasonOf(error);
        return false;
    }

    const std::string& Error() const { return _error; }
    std::size_t ErrorOffset() const { return _errorOffset; }
    // Moves the result out, so it is meant for one call after a successful parse.
    JsonValue TakeRoot() { return std::move(_root); }

private:
    struct Container {
        JsonValue value;
        std::unordered_set<std::string> keys;  // of an object: every key so far
        std::string pendingKey;                // the key whose value comes next
    };

    // Puts a finished value where it belongs: as the root when nothing is open, at the end of an
    // open array, or under the pending key of an open object. JSON's grammar has key() run before
    // each member's value.
    bool Add(JsonValue value) {
        if (_open.empty()) {
            _root = std::move(value);
        } else if (_open.back().value.IsArray()) {
            _open.back().value.AsArray().push_back(std::move(value));
        } else {
            Container& object = _open.back();
            object.value.AsObject().emplace_back(std::move(object.pendingKey), std::move(value));
        }
        return true;
    }
    bool Open(JsonValue container) {
        // Checked before the push, so exactly MaxJsonDepth containers may be open at once and the
        // next one is refused.
        if (_open.size() >= static_cast<std::size_t>(MaxJsonDepth))
            return Refuse(fmt::format("nested deeper than {0} levels", MaxJsonDepth));
        _open.push_back({std::move(container), {}});
        return true;
    }
    bool Close() {
        // A container joins its parent only when it closes. For {"a":[1]} the array fills up on
        // the stack, is moved out before its entry is popped, and then lands in the object, whose
        // pending key is still "a" because inner keys are kept in their own entry.
        JsonValue done = std::move(_open.back().value);
        _open.pop_back();
        return Add(std::move(done));
    }
    bool Refuse(std::string what) {
        // Points at the last byte read, such as the bracket that opens one level too many. Nothing
        // read yet gives offset 0.
        _errorOffset = *_lastRead ? static_cast<std::size_t>(*_lastRead - _begin) : 0;
        _error = std::move(what);
        return false;
    }
    // nlohmann's message starts with its own tag and position text; keep only the reason.
    static std::string ReasonOf(const nlohmann::detail::exception& error) {
        // Id 406 is nlohmann's error for a number that overflows, such as 1e999.
        if (error.id == 406) return "a number beyond the range of a double";
        std::string what = error.what();
        // Cuts off the parser's own line and column, which FailAt would otherwise give a second
        // time.
        if (auto reason = what.find("syntax error"); reason != std::string::npos) return what.substr(reason);
        if (auto tag = what.find("] "); tag != std::string::npos) return what.substr(tag + 2);
        return what;
    }

    const char* const* _lastRead;
    const char* _begin;
    JsonValue _root;
    std::vector<Container> _open;  // containers being filled, outermost first
    std::string _error;
    std::size_t _errorOffset = 0;
};

}  // namespace

JsonValue ParseJson(std::string_view text, std::string_view source) {
    // nlohmann's reader takes a NUL byte for the end of the text; a file is JSON to its last byte.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        FailAt(text, nul, source, "a NUL byte inside the text");
    // Declared before the builder and the iterators, which all keep its address during the parse.
    const char* lastRead = nullptr;
    Builder builder(&lastRead, text.data());
    TrackingIterator begin(text.data(), &lastRead), end(text.data() + text.size(), &lastRead);
    // By default sax_parse also demands that the text ends after the root value, so "1 2" fails,
    // as does an empty text.
    if (!OrderedJson::sax_parse(begin, end, &builder)) FailAt(text, builder.ErrorOffset(), source, builder.Error());
    return builder.TakeRoot();
}

JsonValue ReadJsonFile(const std::string& path) {
    // The path doubles as the source name, so errors read path:line:column.
    return ParseJson(ReadTextFile(path), path);
}

// ---- Printing

namespace {

// Exact serves PrintJson, whose text must read back; ForMessages serves DescribeJson, whose text
// is for people.
enum class Strictness { Exact, ForMessages };

// A JSON string. Text that is not UTF-8 has no JSON form: it is refused when the text must
// read back exactly, and shown with U+FFFD in its place in messages.
void AppendString(std::string& out, std::string_view text, Strictness strictness) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        std::size_t length = utf8::SequenceLength(text, i);
        if (length == 0) {
            if (strictness == Strictness::Exact)
                throw ArgumentOutOfRangeError(fmt::format("a text that is not UTF-8 has no JSON form (byte {0} of it)", i));
            out += "\xEF\xBF\xBD";
            // Steps over one byte only, so reading resumes at the next byte and a valid character
            // after a bad byte is kept.
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{0:04x}", static_cast<unsigned>(c));
                else out += c;
        }
        ++i;
    }
    out += '"';
}

// A floating-point number's digits, with ".0" after those of a whole one.
void AppendDigits(std::string& out, std::string_view digits) {
    out += digits;
    // Without the suffix, 3.0 would print as "3" and read back as an Integer. Text with an
    // exponent, such as 1e+20, already reads back as floating point.
    if (digits.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// The shortest text that reads back as the same number of that precision. JSON has no
// infinity or NaN: such a number is refused when it must read back, and named in messages.
template <class Number>
void AppendShortest(std::string& out, Number value, Strictness strictness) {
    if (!std::isfinite(value)) {
        const char* name = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        if (strictness == Strictness::Exact)
            throw ArgumentOutOfRangeError(fmt::format("{0} has no JSON form: only finite numbers can be written", name));
        out += name;
        return;
    }
    if constexpr (PlatformTraits::FloatingToChars) {
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        AppendDigits(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    } else {
        // Without to_chars for floating point, fmt's default form is the shortest round
        // trip as well (fixed and exponent forms switch at other lengths, which reads back
        // the same).
        AppendDigits(out, fmt::format("{}", value));
    }
}

void Print(const JsonValue& value, std::string& out, int indent, int depth, Strictness strictness) {
    auto newline = [&](int level) {
        // An indent of zero or less puts the whole value on one line.
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * level), ' ');
    };
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Integer: out += std::to_string(value.AsInteger()); break;
        // Narrowing back to float undoes AsDouble's widening without loss and keeps the text
        // short: 0.1f prints as 0.1, not 0.10000000149011612.
        case JsonValue::Kind::Float: AppendShortest(out, static_cast<float>(value.AsDouble()), strictness); break;
        case JsonValue::Kind::Double: AppendShortest(out, value.AsDouble(), strictness); break;
        case JsonValue::Kind::String: AppendString(out, value.AsString(), strictness); break;
        case JsonValue::Kind::Array: {
            const auto& array = value.AsArray();
            out += '[';
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                Print(array[i], out, indent, depth + 1, strictness);
            }
            // An empty array stays "[]" even when indenting; otherwise the closing bracket goes on
            // its own line at the level of the array itself.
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
                AppendString(out, object[i].first, strictness);
                out += indent > 0 ? ": " : ":";
                Print(object[i].second, out, indent, depth + 1, strictness);
            }
            if (!object.empty()) newline(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

// Throws ArgumentOutOfRangeError when any number inside is not finite or any key or string is not
// UTF-8, and then no partial text is returned.
std::string PrintJson(const JsonValue& value, int indent) {
    std::string out;
    Print(value, out, indent, 0, Strictness::Exact);
    return out;
}

// Shows such values with a substitute instead of throwing, so it can be used while reporting
// another error. The result may not be valid JSON, as NaN is written bare.
std::string DescribeJson(const JsonValue& value) {
    std::string out;
    Print(value, out, 0, 0, Strictness::ForMessages);
    return out;
}

}  // namespace engine
