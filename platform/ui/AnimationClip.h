#pragma once
// AnimationClip: a timed change of widget properties, as content. A clip lasts `length`
// seconds (0: up to its last key) and either holds its last pose (loop off) or starts
// over (loop on). Each curve animates one property of one object, found by `path`
// below the animator's object ("" is the animator's own object, "Frame/Title" a
// grandchild), through keys at times in seconds, interpolated "linear" (the default),
// "smooth" (eased in and out between keys) or "step" (each key holds until the next):
//
//   { "type": "AnimationClip", "length": 0.3,
//     "curves": [ { "path": "", "property": "scale", "interpolation": "smooth",
//                   "keys": [ { "time": 0, "value": 0.5 }, { "time": 0.3, "value": 1 } ] },
//                 { "path": "", "property": "alpha",
//                   "keys": [ { "time": 0, "value": 0 }, { "time": 0.2, "value": 1 } ] } ] }
//
// Properties: "scale" (one number for all axes, or [x, y] or [x, y, z]); "alpha" (of a
// CanvasGroup on the object, else of its widget's colour); "position" (the anchored
// position [x, y] of a RectTransform in canvas units, the local position of another
// object; a third number sets the local z); "blocksRaycasts" (of a CanvasGroup on the
// object: whether it stops clicks, on from 0.5 up; "step" keys suit it). A clip is a data
// asset under resources/
// ({"asset": "ui/PanelShow"}) or written inline in an animator's state.

#include <array>
#include <string>
#include <vector>

#include "platform/resources/DataAsset.h"
#include "platform/scene/Fields.h"

namespace engine {

// One to three numbers; content writes a number or an array.
struct AnimationValue {
    std::array<float, 3> values{0.0f, 0.0f, 0.0f};
    int count = 0;
    float operator[](int i) const { return values[static_cast<std::size_t>(i)]; }
};

template <>
struct FieldCodec<AnimationValue> {
    static void Read(const JsonValue& json, AnimationValue& out, FieldReader& reader);
    static JsonValue Write(const AnimationValue& value, FieldWriter*);
    static void Copy(const AnimationValue& from, AnimationValue& to, FieldCloner&) { to = from; }
};

struct AnimationKey {
    float time = 0.0f;
    AnimationValue value;
    static void DescribeFields(FieldList<AnimationKey>& f) {
        f.Add("time", &AnimationKey::time);
        f.Add("value", &AnimationKey::value);
    }
};

struct AnimationCurve {
    std::string path;
    std::string property;
    std::string interpolation = "linear";
    std::vector<AnimationKey> keys;  // in time order
    static void DescribeFields(FieldList<AnimationCurve>& f) {
        f.Add("path", &AnimationCurve::path);
        f.Add("property", &AnimationCurve::property);
        f.Add("interpolation", &AnimationCurve::interpolation);
        f.Add("keys", &AnimationCurve::keys);
    }

    // The value at `time` (held before the first key and after the last), with
    // `smooth` easing between keys or `step` holding each key.
    AnimationValue Evaluate(float time, bool smooth, bool step) const;
    float LastKeyTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// What a state plays: the clip's content, wherever it is written.
struct ClipContent {
    float length = 0.0f;
    bool loop = false;
    const std::vector<AnimationCurve>* curves = nullptr;
    // `length`, or the last key's time when it is 0 or less.
    float Duration() const;
};

class AnimationClip : public DataAsset {
public:
    static void DescribeFields(FieldList<AnimationClip>& f) {
        f.Add("length", &AnimationClip::length);
        f.Add("loop", &AnimationClip::loop);
        f.Add("curves", &AnimationClip::curves);
    }
    ClipContent Content() const { return {length, loop, &curves}; }

    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
};

}  // namespace engine
