// The daily reward: waiting once a whole day has passed since the last collection, an
// amount drawn once and kept until it is collected, collection paid into the coins.

#include <gmock/gmock.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "economy/DailyRewardManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "tests/economy/EconomyFixture.h"

using engine::Clock;
using engine::StoredSettings;
using Tavrin::DailyRewards::DailyRewardManager;
using testing::AnyOf;
using testing::Eq;

namespace {

// Runs the daily reward against a clock the tests set by hand, starting at this moment, with a
// reward list written as a resource file. The state under test lives in the stored settings:
// LastRewardTime holds the ticks of the last collection and PendingRewardValue the amount drawn
// but not yet paid. Looking at the reward draws and stores an amount; GetReward pays it into the
// coins, stores the time and resets the amount to -1. Most tests therefore compare the coin
// balance with both stored values after each step.
const std::int64_t MARCH_1_AT_10 = Clock::Ticks(2024, 3, 1, 10, 0);

class DailyRewardManagerTest : public economy_tests::EconomyTest {
protected:
    // The base fixture goes first because Rewards writes into its data folder. The clock is fixed
    // before the manager is added, so no test depends on the real time.
    void SetUp() override {
        EconomyTest::SetUp();
        Rewards("[10, 20, 30, 40, 50]");
        Clock::SetNow(MARCH_1_AT_10);
        AddManager();
    }
    // The clock is static, so a fixed time left in place would leak into later tests.
    void TearDown() override {
        Clock::UseDeviceClock();
        EconomyTest::TearDown();
    }

    void Rewards(const std::string& list) {
        data.WriteResource("DailyRewardSettings", R"({"type": "DailyRewardSettings", "_active": true, "_rewards": )" +
                                                      list + "}");
    }
    static DailyRewardManager& AddManager() {
        return engine::SceneObject::Create("DailyRewards").AddComponent<DailyRewardManager>();
    }
    static std::string StoredTime() { return StoredSettings::GetString("LastRewardTime", "absent"); }
    // The fallback -99 differs from the -1 stored after a collection, so a key that was not
    // written cannot pass for a collected reward.
    static int StoredPending() { return StoredSettings::GetInt("PendingRewardValue", -99); }
};

TEST_F(DailyRewardManagerTest, OnTheFirstRunARewardWaitsAndItsAmountIsDrawnOnce) {
    EXPECT_TRUE(DailyRewardManager::HasPendingDailyReward());
    const int amount = DailyRewardManager::PendingRewardValue();
    EXPECT_THAT(amount, AnyOf(Eq(10), Eq(20), Eq(30), Eq(40), Eq(50)));
    EXPECT_EQ(StoredPending(), amount);
    // If each look drew again evenly from the five amounts, ten matches in a row would come up
    // about once in ten million runs.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DailyRewardManager::PendingRewardValue(), amount);
}

TEST_F(DailyRewardManagerTest, ACollectionPaysTheAmountAndTheNextRewardWaitsADayFromThen) {
    const int amount = DailyRewardManager::PendingRewardValue();
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    EXPECT_EQ(Coins().Get(), amount);
    EXPECT_EQ(StoredCoins(), amount);
    EXPECT_EQ(StoredPending(), -1);
    EXPECT_EQ(StoredTime(), std::to_string(MARCH_1_AT_10));

    // 23 hours and 59 minutes after the collection, one minute short of a day.
    Clock::SetNow(Clock::Ticks(2024, 3, 2, 9, 59));
    EXPECT_FALSE(DailyRewardManager::HasPendingDailyReward());
    EXPECT_EQ(DailyRewardManager::PendingRewardValue(), -1);

    // Exactly 24 hours have passed, and the limit itself counts as a whole day.
    Clock::SetNow(Clock::Ticks(2024, 3, 2, 10, 0));
    EXPECT_TRUE(DailyRewardManager::HasPendingDailyReward());
    const int next = DailyRewardManager::PendingRewardValue();
    EXPECT_GT(next, 0);
    EXPECT_EQ(StoredPending(), next);  // drawn anew
}

TEST_F(DailyRewardManagerTest, ACollectionWithoutAnEarlierLookPaysWhatItDrawsAndStores) {
    // No amount has been looked at, so GetReward has to draw one itself.
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    EXPECT_THAT(Coins().Get(), AnyOf(Eq(10), Eq(20), Eq(30), Eq(40), Eq(50)));
    EXPECT_EQ(StoredCoins(), Coins().Get());
    EXPECT_EQ(StoredPending(), -1);
}

TEST_F(DailyRewardManagerTest, TheFactorMultipliesTheAmount) {
    Coins().Set(5);
    const int amount = DailyRewardManager::PendingRewardValue();
    ASSERT_TRUE(DailyRewardManager::GetReward(2));
    // The factor applies to the reward and not to the old balance: a draw of 30 gives 5 + 60 = 65.
    EXPECT_EQ(Coins().Get(), 5 + 2 * amount);
}

TEST_F(DailyRewardManagerTest, WithNoRewardWaitingNothingIsPaidReadOrDrawn) {
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    const int coins = Coins().Get();
    Clock::SetNow(MARCH_1_AT_10 + 23 * Clock::TicksPerHour);

    EXPECT_FALSE(DailyRewardManager::GetReward(1));
    EXPECT_EQ(DailyRewardManager::PendingRewardValue(), -1);
    EXPECT_EQ(Coins().Get(), coins);
    EXPECT_EQ(StoredPending(), -1);
    EXPECT_EQ(StoredTime(), std::to_string(MARCH_1_AT_10));
}

TEST_F(DailyRewardManagerTest, AClockSetBackHidesTheRewardUntilADayAfterTheStoredTime) {
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    // The first two times lie before the collection, so the elapsed time is negative. February 29
    // at 10:00 is exactly one day earlier, which would pass if only the size of the difference
    // were compared.
    for (std::int64_t now : {Clock::Ticks(2024, 2, 20), Clock::Ticks(2024, 2, 29, 10, 0), Clock::Ticks(2024, 3, 2, 9, 59)}) {
        Clock::SetNow(now);
        EXPECT_FALSE(DailyRewardManager::HasPendingDailyReward()) << now;
    }
    Clock::SetNow(Clock::Ticks(2024, 3, 2, 10, 0));
    EXPECT_TRUE(DailyRewardManager::HasPendingDailyReward());
}

TEST_F(DailyRewardManagerTest, AmountsThatAreNotPositiveAreDrawnAgain) {
    // Replaces the list from SetUp without a restart, which works because the settings are not
    // read until the first draw.
    Rewards("[0, -5, 7, 0]");
    for (int day = 0; day < 5; ++day) {
        // Each round is exactly one day after the last, so all five collections succeed and 5 * 7
        // makes 35.
        Clock::SetNow(MARCH_1_AT_10 + day * Clock::TicksPerDay);
        EXPECT_EQ(DailyRewardManager::PendingRewardValue(), 7);
        ASSERT_TRUE(DailyRewardManager::GetReward(1));
    }
    EXPECT_EQ(Coins().Get(), 35);
}

// The draw repeats until it finds a positive amount; a list without one must not stall
// the game in an endless draw, nor pay a negative reward.
TEST_F(DailyRewardManagerTest, AListWithoutAPositiveAmountOffersNothingInsteadOfDrawingForever) {
    for (const char* list : {"[]", "[0]", "[0, -3]"}) {
        Rewards(list);
        // The previous round has already loaded its list, so a rewritten file alone would not be
        // seen.
        RestartEngine();  // reload the settings
        AddManager();
        Coins().Set(12);
        EXPECT_EQ(DailyRewardManager::PendingRewardValue(), -1) << list;
        EXPECT_FALSE(DailyRewardManager::GetReward(1)) << list;
        EXPECT_EQ(Coins().Get(), 12) << list;
        // A refused reward must not store a time, or the player would wait a day for nothing.
        EXPECT_EQ(StoredTime(), "absent") << list;
        EXPECT_TRUE(Logged("no positive reward amount", engine::LogLevel::Error)) << list;
    }
}

TEST_F(DailyRewardManagerTest, PayingNeedsTheRegisteredManager) {
    // Drops the manager that SetUp added.
    RestartEngine();  // no manager in any scene
    Coins().Set(3);
    const int pending = DailyRewardManager::PendingRewardValue();
    EXPECT_THROW(DailyRewardManager::GetReward(1), engine::InvalidOperationError);
    EXPECT_EQ(Coins().Get(), 3);
    // The drawn amount survives the refused payment and can still be collected later.
    EXPECT_EQ(StoredPending(), pending);
    EXPECT_EQ(StoredTime(), "absent");
}

TEST_F(DailyRewardManagerTest, AStoredTimeThatIsNotADecimalNumberIsAFormatError) {
    StoredSettings::SetString("LastRewardTime", "yesterday");
    EXPECT_THROW(DailyRewardManager::HasPendingDailyReward(), engine::FormatError);
    // This parses as a number but is no valid time, hence a different error from the one for text.
    StoredSettings::SetString("LastRewardTime", "-5");
    EXPECT_THROW(DailyRewardManager::HasPendingDailyReward(), engine::ArgumentOutOfRangeError);
    // White space around the number and a plus sign read as a number does.
    StoredSettings::SetString("LastRewardTime", " +" + std::to_string(MARCH_1_AT_10) + "\n");
    // The text reads as the current moment, so no time has passed and the answer is false instead
    // of an exception.
    EXPECT_FALSE(DailyRewardManager::HasPendingDailyReward());
}

TEST_F(DailyRewardManagerTest, ACollectionIsOneStepEvenWhenACoinListenerFails) {
    const int amount = DailyRewardManager::PendingRewardValue();
    std::vector<int> label;  // what a coin label hears
    // Bound before the failing listener, so it hears the new balance before the exception is
    // thrown.
    Coins().Binder().Bind([&](const int& coins) { label.push_back(coins); }, &label);
    int owner = 0;
    Coins().Binder().Bind([](const int&) { throw std::runtime_error("the coin label failed"); }, &owner);

    EXPECT_THROW(DailyRewardManager::GetReward(1), std::runtime_error);
    EXPECT_EQ(label, (std::vector<int>{amount, 0}));  // told the reward, then the balance kept
    EXPECT_EQ(Coins().Get(), 0);
    EXPECT_EQ(StoredCoins(), 0);
    // The payment is undone as a whole: the amount is still pending and no time is stored, so the
    // same reward can be collected again.
    EXPECT_EQ(StoredPending(), amount);
    EXPECT_EQ(StoredTime(), "absent");
    EXPECT_TRUE(DailyRewardManager::HasPendingDailyReward());
}

TEST_F(DailyRewardManagerTest, ARewardThatWouldPassTheLargestBalanceStopsThere) {
    const int amount = DailyRewardManager::PendingRewardValue();
    // Leaves room for one more coin, while the smallest possible payment is 3 * 10 = 30, so a
    // plain int addition would overflow.
    Coins().Set(std::numeric_limits<int>::max() - 1);
    ASSERT_TRUE(DailyRewardManager::GetReward(3));
    EXPECT_EQ(Coins().Get(), std::numeric_limits<int>::max()) << "paid " << 3 * amount;
    EXPECT_EQ(StoredCoins(), std::numeric_limits<int>::max());
}

TEST_F(DailyRewardManagerTest, ACollectionSurvivesARestart) {
    const int amount = DailyRewardManager::PendingRewardValue();
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    Restart();
    // Both answers now depend on what the collection stored: the balance and the time.
    EXPECT_EQ(Coins().Get(), amount);
    EXPECT_FALSE(DailyRewardManager::HasPendingDailyReward());
}

// The library's own singleton base: the first instance wakes and is kept across scenes,
// a later one removes its own object at the end of the frame.
TEST_F(DailyRewardManagerTest, ALaterManagerDestroysItselfAndLeavesTheFirstRegistered) {
    const auto first = DailyRewardManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->Owner().GetScene(), &engine::Scenes::Persistent());

    DailyRewardManager& second = AddManager();
    // The reference turns false once the object is destroyed, whereas the plain reference `second`
    // would dangle after the step.
    engine::Ref<engine::SceneObject> secondObject(&second.Owner());
    EXPECT_TRUE(secondObject);  // an ordinary destroy: gone at the end of the frame
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(DailyRewardManager::Instance(), first);
}

}  // namespace
