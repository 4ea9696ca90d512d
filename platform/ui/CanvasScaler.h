#pragma once
// CanvasScaler: how large a canvas unit is on screen. With ScaleWithScreenSize the
// canvas is laid out for a reference resolution (1080 x 1920, portrait) and scaled to
// the window, matching its width (matchWidthOrHeight 0), its height (1), or a blend in
// between taken on a logarithmic scale, so that 0.5 on a screen twice as wide and half as
// high as the reference keeps the scale 1. Expand keeps the whole reference area on
// screen, Shrink fills the screen with it. ConstantPixelSize uses scaleFactor as it is.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Behaviour {
public:
    static void DescribeFields(FieldList<CanvasScaler>& f);

    UiScaleMode ScaleMode() const { return _uiScaleMode; }
    void SetScaleMode(UiScaleMode mode) { _uiScaleMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    ScreenMatchMode MatchMode() const { return _screenMatchMode; }
    void SetMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float factor) { _scaleFactor = factor; }

    // Canvas units to pixels on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    UiScaleMode _uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace engine
