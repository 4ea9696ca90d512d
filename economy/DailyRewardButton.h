#pragma once
// Tavrin::DailyRewards::Sample::DailyRewardButton: keeps the menu's gift button visible
// exactly while a daily reward with coins in it is waiting. It sits on an object that
// stays active (the button itself is switched on and off) and looks again when it is
// enabled and then once a second, since a reward becomes due as the clock runs.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Tavrin::DailyRewards::Sample {

class DailyRewardButton : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<DailyRewardButton>& f) { f.Add("_button", &DailyRewardButton::_button); }

    // Whether a reward worth collecting waits now.
    static bool RewardWaiting();

protected:
    void OnEnable() override { Refresh(); }
    void OnUpdate() override;

private:
    void Refresh();

    engine::Ref<engine::SceneObject> _button;
    float _sinceRefresh = 0.0f;
};

}  // namespace Tavrin::DailyRewards::Sample
