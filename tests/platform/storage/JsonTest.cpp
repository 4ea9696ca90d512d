// Values as JSON text and back: exactly what was written comes back.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/storage/Json.h"

using engine::Json;

namespace {

// DescribeFields is all that a type needs to be read and written as JSON; unlike components, it is
// not registered anywhere.
struct Record {
    std::string name;
    std::int64_t count = 0;
    std::vector<engine::Vector2Int> cells;
    // The order of the Add calls is the order of the keys in the written text, which the test of
    // plain records compares letter by letter.
    static void DescribeFields(engine::FieldList<Record>& f) {
        f.Add("name", &Record::name);
        f.Add("count", &Record::count);
        f.Add("cells", &Record::cells);
    }
    bool operator==(const Record&) const = default;
};

// Read cannot deduce its type from the text, so T is taken from the value. Comparing the result
// with the argument tests Write and Read together.
template <class T>
T RoundTrip(const T& value) {
    return Json::Read<T>(Json::Write(value));
}

TEST(JsonTest, NumbersComeBackExactly) {
    // Both ends of the range and 2^53 + 1, the first whole number that a double cannot hold, show
    // that integers do not pass through a double.
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-42}, std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::int64_t>::min(), std::int64_t{9007199254740993}})
        EXPECT_EQ(RoundTrip(value), value);
    // Compared with EXPECT_EQ and no tolerance: the text must hold enough digits to give back the
    // same bits, down to the smallest denormal.
    for (double value : {0.1, 1.0 / 3.0, 1e300, -2.5e-300, 123456789.123456789, std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(RoundTrip(value), value);
    for (float value : {0.1f, 1.0f / 3.0f, 3.4e38f, -1e-30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()})
        EXPECT_EQ(RoundTrip(value), value);
    EXPECT_EQ(Json::Write(0.1f), "0.1");  // the shortest text of the float, not of its double
    // The .0 is kept, so a floating-point value still looks like one when it happens to be whole.
    EXPECT_EQ(Json::Write(2.0), "2.0");
}

TEST(JsonTest, VectorsAreObjectsWithNamedComponents) {
    EXPECT_EQ(Json::Write(engine::Vector3(1, 2.5f, -3)), R"({"x":1.0,"y":2.5,"z":-3.0})");
    EXPECT_EQ(Json::Write(engine::Vector2Int(4, -5)), R"({"x":4,"y":-5})");
    EXPECT_EQ(RoundTrip(engine::Vector2(0.1f, 0.7f)), engine::Vector2(0.1f, 0.7f));
    EXPECT_EQ(RoundTrip(engine::Vector3Int(1, 2, 3)), engine::Vector3Int(1, 2, 3));
    // Reading also takes a plain array, although writing produces the object form.
    EXPECT_EQ(Json::Read<engine::Vector3>("[1, 2, 3]"), engine::Vector3(1, 2, 3));
}

TEST(JsonTest, PlainRecordsWithTheirFields) {
    // The quotes in the name need escaping, and 1 << 40 is 1099511627776, which does not fit in 32
    // bits.
    Record record{"grid \"A\"", 1LL << 40, {{1, 2}, {3, 4}}};
    EXPECT_EQ(RoundTrip(record), record);
    EXPECT_EQ(Json::Write(record), R"({"name":"grid \"A\"","count":1099511627776,"cells":[{"x":1,"y":2},{"x":3,"y":4}]})");
}

TEST(JsonTest, TextThatIsNotTheTypeIsAnErrorWithItsPlace) {
    // The second argument names the source and starts the message. The path then leads to the
    // first cell's y, where a string that looks like a number is still not an integer.
    EXPECT_THAT([] { Json::Read<Record>(R"({"name": "a", "cells": [{"x": 1, "y": "2"}]})", "saved value"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("saved value: /cells/0/y: expected an integer")));
    // A fraction is refused, not cut down to 12.
    EXPECT_THAT([] { Json::Read<std::int64_t>("12.5"); }, testing::Throws<engine::ContentError>());
    // This is 2^32, which would wrap to 0 if it were simply narrowed to 32 bits.
    EXPECT_THAT([] { Json::Read<int>("4294967296"); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("out of range")));
    EXPECT_THAT([] { Json::Read<double>("{"); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("invalid JSON")));
}

// ---- Hostile text: every failure is a ContentError with the source and the place.

std::string Nested(int depth, const char* open, const char* close) {
    // Nested(2, "[", "]") gives [[1]], so depth is the number of opened levels and the 1 inside
    // adds none.
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTest, HostileTextIsAContentErrorNamingTheSourceAndThePlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // Columns count from 1. The 257th bracket is the first one too deep, hence 257; each {"a":
    // takes 5 characters, so the 257th brace is at 256 * 5 + 1 = 1281. A number too large is
    // reported at its last digit, a repeated key at its closing quote. In the UTF-8 case, c3 opens
    // a two-byte sequence that 28 cannot continue, so the error is at the second byte, column 4.
    const Case cases[] = {
        {"a number beyond a double", "[1, 2,\n 1e400]", "scene.json:2:6: invalid JSON: a number beyond the range of a double"},
        {"a negative one", "{\"x\": -1e400}", "scene.json:1:12: invalid JSON: a number beyond the range"},
        {"40,000 nested arrays", Nested(40000, "[", "]"), "scene.json:1:257: invalid JSON: nested deeper than 256 levels"},
        {"40,000 nested objects", Nested(40000, "{\"a\":", "}"), "scene.json:1:1281: invalid JSON: nested deeper than 256 levels"},
        {"text after a NUL byte", std::string("{\"objects\": []}") + '\0' + "garbage", "scene.json:1:16: invalid JSON: a NUL byte"},
        {"a NUL byte inside a string", std::string("[\"a") + '\0' + "b\"]", "scene.json:1:4: invalid JSON: a NUL byte"},
        {"a key twice", "{\"x\": 1,\n \"x\": 2}", "scene.json:2:4: invalid JSON: the key \"x\" appears twice"},
        {"bytes that are not UTF-8", "[\"\xc3\x28\"]", "scene.json:1:4: invalid JSON: syntax error"},
        {"nothing", "", "scene.json:1:1: invalid JSON: syntax error"},
        {"two values", "1 2", "scene.json:1:3: invalid JSON: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { engine::ParseJson(c.text, "scene.json"); },
                    testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr(c.expected)));
    }
    // The limit itself is fine: 256 levels parse, and so do escaped NULs inside strings.
    EXPECT_EQ(engine::ParseJson(Nested(256, "[", "]"), "scene.json").GetKind(), engine::JsonValue::Kind::Array);
    // The expected string is given its length, 3, because without it the constructor would stop at
    // the NUL and compare with "a" alone.
    EXPECT_EQ(Json::Read<std::string>(R"("a\u0000b")"), std::string("a\0b", 3));
}

TEST(JsonTest, NumbersOutsideTheirFieldsRangeAreErrorsThatSayTheNumber) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // 2^63 is one more than the largest 64-bit integer, 9223372036854775807. The message shows it
    // in the short form of a double.
    const Case integers[] = {
        {"1e300", "1e300", "the number 1e+300 is out of range"},
        {"-1e300", "-1e300", "the number -1e+300 is out of range"},
        {"2^63", "9223372036854775808", "the number 9.223372036854776e+18 is out of range"},
        {"2^64 and more", "18446744073709551616", "out of range"},
    };
    for (const Case& c : integers) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { Json::Read<std::int64_t>(c.text, "saved value"); },
                    testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr(c.expected)));
        // What does not fit in 64 bits cannot fit in an int either, and must not come out as some
        // wrapped value.
        EXPECT_THAT([&] { Json::Read<int>(c.text); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("out of range")));
    }
    // The negative side reaches one further than the positive: -2^63 is valid although 2^63 is
    // not.
    EXPECT_EQ(Json::Read<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // Written with a point and an exponent, yet still a whole number that a double holds exactly,
    // so it is accepted.
    EXPECT_EQ(Json::Read<std::int64_t>("-9.223372036854775808e18"), std::numeric_limits<std::int64_t>::min());

    // A float field: a double past the largest float is refused, not made infinite.
    EXPECT_THAT([] { Json::Read<float>("1e300"); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("out of range for a float")));
    // Just the first component is too large, so the path ends in /0. The message prints the value
    // anew, which turns 1e+051 into 1e+51.
    EXPECT_THAT([] { Json::Read<engine::Color>("[1e+051,2,1.3]", "saved colour"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("saved colour: /0: the number 1e+51 is out of range for a float")));
    // These digits are rounded and lie slightly above the true limit of about 3.40282347e38. A
    // bare comparison as doubles would refuse the text, so a value that rounds to the largest
    // float has to pass.
    EXPECT_EQ(Json::Read<float>("-3.4028235e+38"), -std::numeric_limits<float>::max());  // as the largest float is written
}

TEST(JsonTest, WhatHasNoJsonFormIsRefusedWhenWrittenAndShownInMessages) {
    const float inf = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Json::Write(inf), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Json::Write(nan), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Json::Write(engine::Vector3(1, -inf, 0)), engine::ArgumentOutOfRangeError);
    // The product would be 1e60, far past the largest float of about 3.4e38, so it becomes
    // infinity.
    EXPECT_THROW(Json::Write(engine::Color{1e30f * 1e30f, 2, 1.3f, 1}), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Json::Write(std::string("caf\xe9")), engine::ArgumentOutOfRangeError);  // Latin-1, not UTF-8

    // Messages never fail on them.
    engine::JsonValue odd = engine::JsonValue::MakeArray();
    odd.Append(inf);
    odd.Append(nan);
    odd.Append(std::string("caf\xe9"));
    // Write refuses these values, but an error message must be able to show them. The lone byte e9
    // is replaced by ef bf bd, the UTF-8 form of the replacement character U+FFFD.
    EXPECT_EQ(engine::DescribeJson(odd), "[Infinity,NaN,\"caf\xef\xbf\xbd\"]");
}

TEST(JsonTest, TextsComeBackExactlyWithTheirControlCharacters) {
    // Control characters, DEL, quotes and both slashes, then UTF-8 sequences of three and four
    // bytes. The last text is a single NUL and needs its explicit length, or it would be empty.
    for (std::string text : {std::string("tab\there"), std::string("\x01\x1f\x7f \"\\/"), std::string("\xe2\x82\xac \xf0\x9f\x8e\xb2"),
                             std::string("\0", 1)}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RoundTrip(text), text);
    }
    EXPECT_EQ(Json::Write(std::string("a\x01\nb")), R"("a\u0001\nb")");
}

TEST(JsonTest, RotationsComeBackExactlyRoundTripAfterRoundTrip) {
    std::vector<engine::Quaternion> rotations = {engine::math::Identity(), engine::math::Euler(6.000001f, 0, 0),
                                                 engine::math::Euler(90, 0, 0), engine::math::Euler(-30, 170, 45)};
    // The first angle runs from -180 to 177.7 degrees in steps of 7.3; the other two pass a half
    // turn, which gives many rotations without round components.
    for (int i = 0; i < 50; ++i) rotations.push_back(engine::math::Euler(i * 7.3f - 180, i * 13.1f, i * -3.7f));
    for (const engine::Quaternion& rotation : rotations) {
        engine::Quaternion value = rotation;
        // If reading rescaled a rotation each time, its last bits could drift a little per trip.
        // Five trips and an exact comparison would show that.
        for (int trip = 0; trip < 5; ++trip) value = RoundTrip(value);
        EXPECT_EQ(value, rotation) << Json::Write(rotation);
    }
    // Designers write degrees, and a quaternion typed by hand is made a rotation.
    const engine::Quaternion quarter = Json::Read<engine::Quaternion>("[0, 90, 0]");
    // Three numbers are angles in degrees, so this is a quarter turn.
    EXPECT_NEAR(glm::angle(quarter), glm::radians(90.0f), 1e-5f);
    const engine::Quaternion fromComponents = Json::Read<engine::Quaternion>(R"({"x": 0, "y": 2, "z": 0, "w": 2})");
    EXPECT_NEAR(glm::length(fromComponents), 1.0f, 1e-6f);
    // The components 2 and 2 have length 2.83 and are scaled to about 0.7071 each. The angle is
    // twice the arc cosine of w: 2 * 45 = 90 degrees.
    EXPECT_NEAR(glm::angle(fromComponents), glm::radians(90.0f), 1e-5f);
    // Components near the largest float: their squares overflow a float, not the length.
    const engine::Quaternion huge = Json::Read<engine::Quaternion>("[3e38, 3e38, 0, 0]");
    // Four numbers are components, not degrees. Squared, 3e38 is 9e76, which a float cannot hold,
    // yet the result has to be 3e38 / (3e38 * 1.414), about 0.7071.
    EXPECT_NEAR(huge.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(RoundTrip(huge), huge);
    // Four zeros have no direction, and scaling them to length 1 would divide by zero, so the text
    // is refused.
    EXPECT_THAT([] { Json::Read<engine::Quaternion>("[0, 0, 0, 0]"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("length of 0")));
}

}  // namespace
