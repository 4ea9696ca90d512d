/*
 * Computes how many pixels a canvas unit covers on a given screen. The result is derived from the
 * current fields on each call, so a changed setting counts from the next call on.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasScaler, "CanvasScaler");

void CanvasScaler::DescribeFields(FieldList<CanvasScaler>& f) {
    f.Add("uiScaleMode", &CanvasScaler::_uiScaleMode);
    f.Add("scaleFactor", &CanvasScaler::_scaleFactor);
    f.Add("referenceResolution", &CanvasScaler::_referenceResolution);
    f.Add("screenMatchMode", &CanvasScaler::_screenMatchMode);
    f.Add("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (_uiScaleMode == UiScaleMode::ConstantPixelSize) return _scaleFactor;
    // A zero or negative size gives no usable ratio or logarithm.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f;
    Vector2 ratio = screenSize / _referenceResolution;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float match = math::Clamp01(_matchWidthOrHeight);
    // With ratios 2 and 1 and match 0.5, the logarithms 1 and 0 blend to 0.5, giving a scale of
    // about 1.41 rather than the 1.5 of a plain average.
    float logScale = std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match;
    return std::exp2(logScale);
}

}  // namespace engine
