// Values as JSON text and back: exactly what was written comes back.

#include <gmock/gmock.h>

#include <limits>

#include "platform/storage/Json.h"

using engine::Json;

namespace {

struct Record {
    std::string name;
    std::int64_t count = 0;
    std::vector<engine::Vector2Int> cells;
    static void DescribeFields(engine::FieldList<Record>& f) {
        f.Add("name", &Record::name);
        f.Add("count", &Record::count);
        f.Add("cells", &Record::cells);
    }
    bool operator==(const Record&) const = default;
};

template <class T>
T RoundTrip(const T& value) {
    return Json::Read<T>(Json::Write(value));
}

TEST(JsonTest, NumbersComeBackExactly) {
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-42}, std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::int64_t>::min(), std::int64_t{9007199254740993}})
        EXPECT_EQ(RoundTrip(value), value);
    for (double value : {0.1, 1.0 / 3.0, 1e300, -2.5e-300, 123456789.123456789, std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(RoundTrip(value), value);
    for (float value : {0.1f, 1.0f / 3.0f, 3.4e38f, -1e-30f}) EXPECT_EQ(RoundTrip(value), value);
    EXPECT_EQ(Json::Write(0.1f), "0.1");  // the shortest text of the float, not of its double
    EXPECT_EQ(Json::Write(2.0), "2.0");
}

TEST(JsonTest, VectorsAreObjectsWithNamedComponents) {
    EXPECT_EQ(Json::Write(engine::Vector3(1, 2.5f, -3)), R"({"x":1.0,"y":2.5,"z":-3.0})");
    EXPECT_EQ(Json::Write(engine::Vector2Int(4, -5)), R"({"x":4,"y":-5})");
    EXPECT_EQ(RoundTrip(engine::Vector2(0.1f, 0.7f)), engine::Vector2(0.1f, 0.7f));
    EXPECT_EQ(RoundTrip(engine::Vector3Int(1, 2, 3)), engine::Vector3Int(1, 2, 3));
    EXPECT_EQ(Json::Read<engine::Vector3>("[1, 2, 3]"), engine::Vector3(1, 2, 3));
}

TEST(JsonTest, PlainRecordsWithTheirFields) {
    Record record{"grid \"A\"", 1LL << 40, {{1, 2}, {3, 4}}};
    EXPECT_EQ(RoundTrip(record), record);
    EXPECT_EQ(Json::Write(record), R"({"name":"grid \"A\"","count":1099511627776,"cells":[{"x":1,"y":2},{"x":3,"y":4}]})");
}

TEST(JsonTest, TextThatIsNotTheTypeIsAnErrorWithItsPlace) {
    EXPECT_THAT([] { Json::Read<Record>(R"({"name": "a", "cells": [{"x": 1, "y": "2"}]})", "saved value"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("saved value: /cells/0/y: expected an integer")));
    EXPECT_THAT([] { Json::Read<std::int64_t>("12.5"); }, testing::Throws<engine::ContentError>());
    EXPECT_THAT([] { Json::Read<int>("4294967296"); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("out of range")));
    EXPECT_THAT([] { Json::Read<double>("{"); }, testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("invalid JSON")));
}

}  // namespace
