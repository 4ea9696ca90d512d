#include "economy/DailyRewardButton.h"

#include "economy/DailyRewardManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Tavrin::DailyRewards::Sample {

ENGINE_REGISTER_COMPONENT(DailyRewardButton, "DailyRewardButton");

bool DailyRewardButton::RewardWaiting() {
    return DailyRewardManager::HasPendingDailyReward() && DailyRewardManager::PendingRewardValue() > 0;
}

void DailyRewardButton::OnUpdate() {
    // Real seconds: the reward falls due by the clock, also while the game is paused.
    _sinceRefresh += engine::Time::UnscaledDeltaTime();
    if (_sinceRefresh >= 1.0f) Refresh();
}

void DailyRewardButton::Refresh() {
    _sinceRefresh = 0.0f;
    if (!_button) return;
    const bool waiting = RewardWaiting();
    if (_button->ActiveSelf() != waiting) _button->SetActive(waiting);
}

}  // namespace Tavrin::DailyRewards::Sample
