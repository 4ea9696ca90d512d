#include "economy/DailyRewardManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "base/PrefManager.h"
#include "economy/CoinTransaction.h"
#include "economy/DailyRewardSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/TypeRegistry.h"

namespace Tavrin::DailyRewards {

ENGINE_REGISTER_COMPONENT(DailyRewardManager, "DailyRewardManager");

using MyGame::PrefManager;

std::int64_t DailyRewardManager::LastRewardTime() {
    const std::string text = PrefManager::GetString(LAST_REWARD_TIME_KEY, "0");
    // A 64-bit integer the usual way: white space around it and a sign are allowed.
    std::string_view digits = text;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t ticks = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    const bool whole = !digits.empty() && end == digits.data() + digits.size();
    if (!whole || (error != std::errc() && error != std::errc::result_out_of_range))
        throw engine::FormatError("The stored \"" + std::string(LAST_REWARD_TIME_KEY) + "\" (" + text +
                                  ") is not a decimal integer.");
    if (error == std::errc::result_out_of_range || ticks < 0 || ticks > engine::Clock::MaxTicks)
        throw engine::ArgumentOutOfRangeError("The stored \"" + std::string(LAST_REWARD_TIME_KEY) + "\" (" + text +
                                              ") is not a moment of the calendar.");
    return ticks;
}

void DailyRewardManager::SetLastRewardTime(std::int64_t ticks) { PrefManager::SetLong(LAST_REWARD_TIME_KEY, ticks); }

bool DailyRewardManager::HasPendingDailyReward() {
    // Whole days truncate toward zero, so 23:59 gives 0 and so does any negative span.
    const std::int64_t span = engine::Clock::LocalNowTicks() - LastRewardTime();
    return span / engine::Clock::TicksPerDay > 0;
}

int DailyRewardManager::PendingRewardValue() {
    if (!HasPendingDailyReward()) return -1;
    const int stored = PrefManager::GetInt(PENDING_REWARD_VALUE_KEY, -1);
    if (stored > 0) return stored;

    // A draw that is not positive is drawn again, so a list without any positive amount
    // (or no list at all) could never end the draw: then there is no reward to offer.
    const DailyRewardSettings* settings = DailyRewardSettings::Default();
    const std::vector<int> none;
    const std::vector<int>& rewards = settings ? settings->Rewards() : none;
    if (!settings) {
        engine::Log::Error("There are no DailyRewardSettings; no daily reward can be drawn.");
        return -1;
    }
    if (std::none_of(rewards.begin(), rewards.end(), [](int amount) { return amount > 0; })) {
        engine::Log::Error("DailyRewardSettings holds no positive reward amount; no daily reward can be drawn.");
        return -1;
    }
    while (true) {
        const int index = engine::Random::Range(0, static_cast<int>(rewards.size()));
        const int drawn = rewards[static_cast<std::size_t>(index)];
        PrefManager::SetInt(PENDING_REWARD_VALUE_KEY, drawn);
        if (drawn > 0) return drawn;
    }
}

void DailyRewardManager::SetPendingRewardValue(int value) { PrefManager::SetInt(PENDING_REWARD_VALUE_KEY, value); }

bool DailyRewardManager::GetReward(int multiplexer) {
    if (!HasPendingDailyReward()) return false;
    const DailyRewardManager* instance = Instance().Get();
    if (!instance)
        throw engine::InvalidOperationError("A daily reward can only be paid while a DailyRewardManager is in a loaded scene.");
    ObjectEssentials::IValue<int>* coins = instance->_coinsField.Item();
    if (!coins) throw engine::MissingReferenceError("The DailyRewardManager's coin value is not set.");
    const int amount = PendingRewardValue();
    if (amount <= 0) return false;  // the list has nothing to pay (logged by the draw)

    // Counted wide and held at the largest balance an int takes, so a rich purse never wraps.
    const long long paid = static_cast<long long>(coins->Get()) + static_cast<long long>(multiplexer) * amount;
    const int balance = static_cast<int>(std::clamp<long long>(paid, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    CoinTransaction::Apply(*coins, balance, [] {
        SetPendingRewardValue(-1);
        SetLastRewardTime(engine::Clock::LocalNowTicks());  // the time after the coins were paid
    });
    return true;
}

}  // namespace Tavrin::DailyRewards
