#pragma once
// Gradient: a colour ramp over [0, 1], from colour keys (rgb) and alpha keys, each at a
// time in [0, 1]. Between two keys the colour blends linearly (Blend) or jumps to the
// later key's value (Fixed); before the first key and after the last one it holds that
// key's value. With no colour keys the colour is white, with no alpha keys the alpha 1.
// Keys need not be sorted.
//
// In content: { "colorKeys": [ { "color": "#ff0000", "time": 0 }, ... ],
//               "alphaKeys": [ { "alpha": 1, "time": 0 }, ... ], "mode": 0 }

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;
    static void DescribeFields(FieldList<GradientColorKey>& f) {
        f.Add("color", &GradientColorKey::color);
        f.Add("time", &GradientColorKey::time);
    }
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    static void DescribeFields(FieldList<GradientAlphaKey>& f) {
        f.Add("alpha", &GradientAlphaKey::alpha);
        f.Add("time", &GradientAlphaKey::time);
    }
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    // White and opaque from 0 to 1.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);
    // A blend from one colour (alpha included) to another.
    static Gradient Between(Color from, Color to);

    // The colour at `time`, clamped to [0, 1].
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    static void DescribeFields(FieldList<Gradient>& f) {
        f.Add("colorKeys", &Gradient::_colorKeys);
        f.Add("alphaKeys", &Gradient::_alphaKeys);
        f.Add("mode", &Gradient::_mode);
    }

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace engine
