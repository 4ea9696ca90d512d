/*
 * Reads colours and rotations from the JSON forms they may be written in, writes colours back, and
 * links field reading and writing to Resources for asset references. Fail always throws, so the
 * code after a check can rely on what was checked. Each Read assigns `out` only once the whole
 * value has been accepted, so a failed read leaves the field as it was.
 */
#include "platform/scene/Fields.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "platform/resources/Resources.h"

namespace engine {

Object* FieldReader::LoadAsset(const std::string& path, const std::type_info& type) {
    return Resources::Load(path, type);
}

// An empty path means the document itself and is shown as "/".
void FieldReader::Fail(std::string_view what) const {
    throw ContentError(fmt::format("{0}: {1}: {2}", _source, _path.empty() ? "/" : _path, what));
}

std::optional<std::string> FieldWriter::AssetPathOf(const Object& object) { return Resources::PathOf(object); }

namespace {
// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const JsonValue& json, Color& out, FieldReader& reader) {
    if (json.IsString()) {
        const std::string& text = json.AsString();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            reader.Fail("a colour text is \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
        // Alpha starts at 1, so the six-digit form is opaque.
        float channels[4] = {1, 1, 1, 1};
        // Each step takes two digits after the '#'. "#ff8000" gives 255, 128 and 0, stored as 1,
        // about 0.502 and 0.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            int high = HexDigit(text[i + 1]), low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) reader.Fail("\"" + text + "\" is not a hexadecimal colour");
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (json.IsArray()) {
        const auto& array = json.AsArray();
        if (array.size() != 3 && array.size() != 4) reader.Fail("a colour array has 3 or 4 numbers");
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < array.size(); ++i) {
            // Adds the index to the path in the error message, so a bad number can be found in the
            // file.
            FieldReader::Scope scope(reader, i);
            FieldCodec<float>::Read(array[i], channels[i], reader);
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!json.IsObject()) reader.Fail(std::string("expected a colour, found ") + std::string(json.KindName()));
    // Members may be left out; those keep the value a new Color has.
    Color color;
    for (const auto& [key, value] : json.AsObject()) {
        FieldReader::Scope scope(reader, key);
        float* channel = key == "r" ? &color.r : key == "g" ? &color.g : key == "b" ? &color.b : key == "a" ? &color.a : nullptr;
        // A misspelt member is an error, not something silently ignored.
        if (!channel) reader.Fail("unknown member '" + key + "'");
        FieldCodec<float>::Read(value, *channel, reader);
    }
    out = color;
}

void FieldCodec<Quaternion>::Read(const JsonValue& json, Quaternion& out, FieldReader& reader) {
    // Four numbers, or an object with a "w", are a quaternion. Other forms are read as three Euler
    // angles in degrees.
    const bool components = (json.IsArray() && json.AsArray().size() == 4) || (json.IsObject() && json.Find("w"));
    if (!components) {
        Vector3 degrees(0.0f);
        FieldCodec<Vector3>::Read(json, degrees, reader);
        out = math::Euler(degrees);
        return;
    }
    Vector4 q(0.0f, 0.0f, 0.0f, 1.0f);
    FieldCodec<Vector4>::Read(json, q, reader);
    // In doubles: the squares of large float components would overflow a float.
    const double length = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    // Written as a negation so that a NaN length, for which each comparison is false, is refused
    // too.
    if (!(length > 1e-6)) reader.Fail("a rotation quaternion cannot have a length of 0");
    // A quaternion that was written reads back as it was; one typed by hand is made a rotation.
    if (std::abs(length - 1.0) > 1e-5) {
        // For example, (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
        for (int i = 0; i < 4; ++i) q[i] = static_cast<float>(q[i] / length);
    }
    // The constructor takes w first, while the JSON array has it last.
    out = Quaternion(q.w, q.x, q.y, q.z);
}

// Writes the object form with all four members, which Read accepts, and keeps the floats unrounded
// by hexadecimal digits.
JsonValue FieldCodec<Color>::Write(const Color& value, FieldWriter*) {
    return JsonValue(JsonValue::Object{{"r", JsonValue(value.r)},
                                       {"g", JsonValue(value.g)},
                                       {"b", JsonValue(value.b)},
                                       {"a", JsonValue(value.a)}});
}

}  // namespace engine
