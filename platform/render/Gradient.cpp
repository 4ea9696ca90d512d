/*
 * Evaluates a colour ramp by finding the nearest key on each side of a time and combining their
 * values. Colour and alpha keys are separate lists, so Evaluate clamps the time once, searches
 * each list and joins the results. The search scans the whole list, so keys are stored in whatever
 * order they come.
 */
#include "platform/render/Gradient.h"

#include <cmath>

namespace engine {
namespace {

// The value of keys (each with .time) at `time`: the keys just before and just after it,
// blended or, in Fixed mode, the later one. `value(key)` reads what a key holds.
template <class Key, class Value, class Read>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Read value) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        // Strict comparisons between keys mean that, of several keys at one time, the first in the
        // list wins and the others' values are never used. A key exactly at `time` becomes both
        // before and after, which makes span zero below.
        if (key.time <= time && (!before || key.time > before->time)) before = &key;
        if (key.time >= time && (!after || key.time < after->time)) after = &key;
    }
    if (!before && !after) return fallback;
    if (!before) return value(*after);
    if (!after) return value(*before);
    if (mode == GradientMode::Fixed) return value(*after);
    float span = after->time - before->time;
    if (span <= 0.0f) return value(*before);
    // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25, a quarter of the way to the later value.
    float t = (time - before->time) / span;
    return value(*before) + (value(*after) - value(*before)) * t;
}

}  // namespace

Gradient::Gradient() : Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}}) {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)), _mode(mode) {}

Gradient Gradient::Between(Color from, Color to) {
    // Evaluate ignores the alpha inside colour keys, so each colour's alpha is passed again as an
    // alpha key.
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    if (!(time >= 0.0f)) time = 0.0f;  // NaN too
    if (time > 1.0f) time = 1.0f;
    Vector3 rgb = Sample(_colorKeys, time, _mode, Vector3(1.0f),
                         [](const GradientColorKey& key) { return Vector3(key.color.r, key.color.g, key.color.b); });
    float alpha = Sample(_alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
