#include "ui/TimeOutProgressBar.h"

#include <algorithm>

#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(TimeOutProgressBar, "TimeOutProgressBar");

// A simple image draws whole whatever its fill amount; the bar would never look drained.
void TimeOutProgressBar::OnCreate() {
    if (_progressImage && _progressImage->Type() != engine::ImageType::Filled)
        _progressImage->SetType(engine::ImageType::Filled);
}

void TimeOutProgressBar::OnUpdate() {
    _currentTimeOut = std::max(_currentTimeOut - engine::Time::DeltaTime(), 0.0f);
    // A bar without time (MaxTimeOut 0) is empty at once rather than not a number.
    SetNormalized(_maxTimeOut > 0.0f ? _currentTimeOut / _maxTimeOut : 0.0f);
    if (Normalized() <= 0.0f) {
        TimeOut.Raise(*this);
        Owner().SetActive(false);
    }
}
