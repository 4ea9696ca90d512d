// The field codecs of scene and data files: JSON read into each kind of field either fails
// with a ContentError or gives a value that writes and reads back exactly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/storage/Json.h"

namespace {

enum class Mode { Off, Slow, Fast };

// A plain record with nested fields, as data assets have.
struct Record {
    std::string name;
    std::int64_t count = 0;
    Mode mode = Mode::Off;
    std::vector<engine::Vector2Int> cells;
    std::optional<engine::Color> tint;
    std::array<float, 3> weights{};
    static void DescribeFields(engine::FieldList<Record>& f) {
        f.Add("name", &Record::name);
        f.Add("count", &Record::count);
        f.Add("mode", &Record::mode);
        f.Add("cells", &Record::cells);
        f.Add("tint", &Record::tint);
        f.Add("weights", &Record::weights);
    }
};

// Reads `json` as a T; when that works, what is written must read back as the same text.
template <class T>
void RoundTrip(const engine::JsonValue& json) {
    engine::FieldReader reader("fuzz");
    T value{};
    try {
        engine::FieldCodec<T>::Read(json, value, reader);
    } catch (const engine::ContentError&) {
        return;
    }
    const std::string written = engine::Json::Write(value);
    const T back = engine::Json::Read<T>(written, "written");
    fuzz::Check(engine::Json::Write(back) == written, "a field value reads back exactly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::JsonValue json;
    try {
        json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const engine::ContentError&) {
        return 0;
    }
    RoundTrip<bool>(json);
    RoundTrip<int>(json);
    RoundTrip<std::int64_t>(json);
    RoundTrip<std::uint8_t>(json);
    RoundTrip<float>(json);
    RoundTrip<double>(json);
    RoundTrip<std::string>(json);
    RoundTrip<Mode>(json);
    RoundTrip<engine::Vector2>(json);
    RoundTrip<engine::Vector3>(json);
    RoundTrip<engine::Vector4>(json);
    RoundTrip<engine::Vector2Int>(json);
    RoundTrip<engine::Vector3Int>(json);
    RoundTrip<engine::Quaternion>(json);
    RoundTrip<engine::Color>(json);
    RoundTrip<std::vector<float>>(json);
    RoundTrip<std::vector<std::vector<std::string>>>(json);
    RoundTrip<std::optional<engine::Vector3>>(json);
    RoundTrip<std::array<int, 3>>(json);
    RoundTrip<Record>(json);
    RoundTrip<std::vector<Record>>(json);
    return 0;
}
