#pragma once
// TimeOutProgressBar: the draining bar of the continue offer. Each time it is enabled it
// starts full with MaxTimeOut seconds; it drains with game time, and when it is empty it
// raises TimeOut and deactivates its own object (which is all that shows of it running
// out: no code listens).
//
// The bar is the fill of `_progressImage`, which is made a Filled image if it is not one.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

class TimeOutProgressBar : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<TimeOutProgressBar>& f) {
        f.Add("_progressImage", &TimeOutProgressBar::_progressImage);
        f.Add("_maxTimeOut", &TimeOutProgressBar::_maxTimeOut);
    }

    engine::Event<TimeOutProgressBar&> TimeOut;

    // Seconds from full to empty.
    float MaxTimeOut() const { return _maxTimeOut; }
    void SetMaxTimeOut(float seconds) { _maxTimeOut = seconds; }
    // Seconds left.
    float CurrentTimeOut() const { return _currentTimeOut; }
    // The image's fill amount, read and written directly (0 empty, 1 full).
    float Normalized() const { return _progressImage->FillAmount(); }
    void SetNormalized(float amount) { _progressImage->SetFillAmount(amount); }

protected:
    void OnCreate() override;
    void OnEnable() override { _currentTimeOut = _maxTimeOut; }
    void OnUpdate() override;

private:
    engine::Ref<engine::Image> _progressImage;
    float _maxTimeOut = 2.0f;
    float _currentTimeOut = 0.0f;
};
