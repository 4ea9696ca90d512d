// The local clock in ticks since 0001-01-01, and new GUID texts.

#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "platform/core/Clock.h"
#include "platform/core/Guid.h"

using engine::Clock;
using engine::Guid;

namespace {

// Checks the tick arithmetic of Clock against known dates and a round trip, then the text form of
// new Guids. Ticks turns a calendar date into a count and ToDateTime turns it back, so each moment
// in the table must survive both. The current time can be pinned through static calls, a setting
// shared by whoever asks the clock, so the test that pins it ends by handing it back to the
// device.
TEST(ClockTest, TicksCountHundredNanosecondsSinceTheFirstDayOfYearOne) {
    EXPECT_EQ(Clock::Ticks(1, 1, 1), 0);
    EXPECT_EQ(Clock::Ticks(1, 1, 2), Clock::TicksPerDay);
    EXPECT_EQ(Clock::Ticks(1970, 1, 1), 621'355'968'000'000'000);
    EXPECT_EQ(Clock::Ticks(2000, 1, 1), 630'822'816'000'000'000);
    EXPECT_EQ(Clock::Ticks(2024, 3, 1, 10, 0) - Clock::Ticks(2024, 2, 29, 10, 0), Clock::TicksPerDay);  // leap day
    // One tick short of a full second after 23:59:59 is the last tick of year 9999, so MaxTicks is
    // itself a valid moment.
    EXPECT_EQ(Clock::Ticks(9999, 12, 31, 23, 59, 59) + Clock::TicksPerSecond - 1, Clock::MaxTicks);
}

TEST(ClockTest, TicksTurnBackIntoTheCalendarDateAndTimeOfDay) {
    using engine::DateTime;
    const DateTime moments[] = {
        {1, 1, 1, 0, 0, 0},    {2024, 2, 29, 23, 59, 59}, {2024, 3, 3, 9, 5, 7},
        {1970, 1, 1, 12, 0, 0}, {9999, 12, 31, 23, 59, 59},
    };
    for (const DateTime& m : moments) {
        const std::int64_t ticks = Clock::Ticks(m.year, m.month, m.day, m.hour, m.minute, m.second);
        EXPECT_EQ(Clock::ToDateTime(ticks), m) << m.year << "-" << m.month << "-" << m.day;
    }
    // Fractions of a second are dropped, never rounded up into the next second.
    EXPECT_EQ(Clock::ToDateTime(Clock::Ticks(2024, 12, 31, 23, 59, 59) + Clock::TicksPerSecond - 1),
              (DateTime{2024, 12, 31, 23, 59, 59}));
    EXPECT_EQ(Clock::ToDateTime(Clock::MaxTicks), (DateTime{9999, 12, 31, 23, 59, 59}));
}

TEST(ClockTest, NowIsTheDeviceClockUnlessATestHasSetIt) {
    Clock::SetNow(Clock::Ticks(2024, 3, 1, 10, 0));
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_EQ(Clock::LocalNowTicks(), Clock::Ticks(2024, 3, 1, 10, 0));

    Clock::UseDeviceClock();
    EXPECT_FALSE(Clock::IsSet());
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, while Ticks takes both as a date writes
    // them.
    const std::int64_t expected = Clock::Ticks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                               local.tm_min, local.tm_sec);
    // The two clock readings are taken one after the other, so five seconds of drift are allowed.
    EXPECT_NEAR(static_cast<double>(Clock::LocalNowTicks() - expected), 0.0, 5.0 * Clock::TicksPerSecond);
}

TEST(GuidTest, NewTextsAreLowerCaseVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = Guid::NewText();
        ASSERT_TRUE(Guid::IsText(text)) << text;
        // Groups of 8 and 4 digits, each with a dash after it, put the version digit at index 14;
        // the variant digit opens the next group at 19.
        EXPECT_EQ(text[14], '4') << text;                            // version
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;  // variant
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_FALSE(Guid::IsText("3F2B8C1E-9A4D-4E6F-B2C7-0D1E5A6B7C8D"));
    EXPECT_FALSE(Guid::IsText("3f2b8c1e9a4d4e6fb2c70d1e5a6b7c8d"));
    EXPECT_FALSE(Guid::IsText("3f2b8c1e-9a4d-4e6f-b2c7-0d1e5a6b7c8"));
}

}  // namespace
