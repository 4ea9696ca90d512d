#pragma once
// DailyRewardManager: a coin reward waits once at least a whole day has passed since
// the player last collected one. Its amount is drawn from DailyRewardSettings the first
// time it is asked for and stays fixed until it is collected. Stored settings:
//
//   "LastRewardTime"      text: local time of the last collection, as the decimal count
//                         of 100-ns ticks since 0001-01-01 ("0", year 1, when absent)
//   "PendingRewardValue"  int: the drawn amount waiting; -1 after a collection
//
// The operations are static; the component (a singleton kept across scenes) carries
// the handle of the coin value that rewards are paid into.

#include <cstdint>

#include "economy/Singleton.h"
#include "values/ValueField.h"

namespace Tavrin::DailyRewards {

class DailyRewardManager : public Singleton<DailyRewardManager> {
public:
    static constexpr const char* LAST_REWARD_TIME_KEY = "LastRewardTime";
    static constexpr const char* PENDING_REWARD_VALUE_KEY = "PendingRewardValue";

    // True once at least 24 hours have passed since the last collection on the local
    // clock (a clock set back before it gives false).
    static bool HasPendingDailyReward();

    // The amount waiting, drawn and stored on the first read; -1 when no reward waits,
    // or when the reward list holds no positive amount to draw (an error is logged).
    static int PendingRewardValue();
    static void SetPendingRewardValue(int value);

    // Pays multiplexer x the waiting amount into the coins and restarts the day count
    // from now, as one step. False, changing nothing, when no reward waits. Needs the
    // registered instance (InvalidOperationError without one).
    static bool GetReward(int multiplexer);

    static void DescribeFields(engine::FieldList<DailyRewardManager>& f) {
        f.Add("_coinsField", &DailyRewardManager::_coinsField);
    }

private:
    // Ticks of the last collection. Throws FormatError when the stored text is not a
    // decimal integer, ArgumentOutOfRangeError when it names no moment of the calendar.
    static std::int64_t LastRewardTime();
    static void SetLastRewardTime(std::int64_t ticks);

    ObjectEssentials::Scriptable::ValueField<int> _coinsField{"COINS"};
};

}  // namespace Tavrin::DailyRewards
