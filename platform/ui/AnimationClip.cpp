/*
 * Reads and writes key values as JSON and works out what a curve is worth at a given time.
 * Evaluate picks the two keys around the time and blends them number by number. Duration tells how
 * long a clip plays when its length is not given.
 */
#include "platform/ui/AnimationClip.h"

#include <algorithm>

#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_ASSET(AnimationClip, "AnimationClip");

void FieldCodec<AnimationValue>::Read(const JsonValue& json, AnimationValue& out, FieldReader& reader) {
    out = AnimationValue{};
    if (json.IsNumber()) {
        FieldCodec<float>::Read(json, out.values[0], reader);
        out.count = 1;
        return;
    }
    if (!json.IsArray()) reader.Fail(std::string("expected a number or an array of up to 3 numbers, found ") + std::string(json.KindName()));
    const auto& array = json.AsArray();
    // The size is checked before the loop because the value has room for three numbers.
    if (array.empty() || array.size() > 3) reader.Fail("expected 1 to 3 numbers, found " + std::to_string(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        FieldReader::Scope scope(reader, i);
        FieldCodec<float>::Read(array[i], out.values[i], reader);
    }
    out.count = static_cast<int>(array.size());
}

JsonValue FieldCodec<AnimationValue>::Write(const AnimationValue& value, FieldWriter*) {
    // A single number is written plain, so content that had [0.5] comes back as 0.5.
    if (value.count == 1) return JsonValue(value.values[0]);
    JsonValue json = JsonValue::MakeArray();
    for (int i = 0; i < value.count; ++i) json.Append(JsonValue(value[i]));
    return json;
}

AnimationValue AnimationCurve::Evaluate(float time, bool smooth, bool step) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Time lies strictly between the first and last key here, so the search ends on a valid key.
    // Of several inner keys at the same time, the last one counts from that time on.
    std::size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const AnimationKey& a = keys[next - 1];
    const AnimationKey& b = keys[next];
    if (step) return a.value;
    // With keys 0.5 at 0 s and 1 at 0.3 s, time 0.15 gives t = 0.5 and the value 0.75.
    float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    // Eases both ends: t = 0.25 becomes about 0.156, while 0.5 stays 0.5.
    if (smooth) t = t * t * (3.0f - 2.0f * t);
    AnimationValue value;
    // Numbers a shorter key lacks are 0, so halfway from 1 to [2, 4] is [1.5, 2].
    value.count = std::max(a.value.count, b.value.count);
    for (std::size_t i = 0; i < 3; ++i) value.values[i] = a.value.values[i] + (b.value.values[i] - a.value.values[i]) * t;
    return value;
}

float ClipContent::Duration() const {
    if (length > 0.0f || !curves) return length;
    float last = 0.0f;
    // The curve that ends last decides: last keys at 0.3 and 0.2 give 0.3.
    for (const AnimationCurve& curve : *curves) last = std::max(last, curve.LastKeyTime());
    return last;
}

}  // namespace engine
