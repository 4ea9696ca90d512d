/*
 * Runs the reward panel from opening to payout. Open is the quiet way in and Show the strict one;
 * both ask DailyRewardManager, which also does the paying when collect is clicked.
 */
#include "economy/DailyRewardPanel.h"

#include <string>

#include "economy/DailyRewardManager.h"
#include "platform/core/Errors.h"
#include "platform/scene/TypeRegistry.h"

namespace Tavrin::DailyRewards::Sample {

ENGINE_REGISTER_COMPONENT(DailyRewardPanel, "Tavrin.DailyRewards.Sample.DailyRewardPanel");

void DailyRewardPanel::OnCreate() {
    if (_collectBtn) _collectClicked = _collectBtn->Clicked().Subscribe([this] { OnClickCollect(); });
    if (_doubleBtn) _doubleClicked = _doubleBtn->Clicked().Subscribe([this] { OnClickDouble(); });
}

void DailyRewardPanel::SetCoins(int coins) {
    if (_coinsTxt) _coinsTxt->SetText(std::to_string(coins));
    _coins = coins;
}

void DailyRewardPanel::Show(bool animate, Action completed) {
    // A list with nothing to pay leaves a "waiting" reward of -1: that is no reward either.
    const int amount = DailyRewardManager::HasPendingDailyReward() ? DailyRewardManager::PendingRewardValue() : -1;
    if (amount <= 0) throw engine::InvalidOperationError("There is no daily reward waiting.");
    // Set before the base class shows the panel, so the label already holds the new amount.
    SetCoins(amount);
    ::ShowHidable::Show(animate, std::move(completed));
}

void DailyRewardPanel::Open() {
    // The amount is asked for last because that call may draw and store one.
    if (Showing() || !DailyRewardManager::HasPendingDailyReward() || DailyRewardManager::PendingRewardValue() <= 0) return;
    Show(true, nullptr);
}

void DailyRewardPanel::OnClickCollect() {
    // The panel closes whether or not anything was paid; an exception skips Hide and leaves it up.
    DailyRewardManager::GetReward(1);
    Hide(true, nullptr);
}

}  // namespace Tavrin::DailyRewards::Sample
