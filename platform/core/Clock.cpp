/*
 * Converts between calendar dates and 64-bit tick counts, and reads the current local time in that
 * form. One optional value, shared by the whole process, overrides the system clock while it is
 * set. Both directions of the conversion go through std::chrono's day count, so leap years need no
 * code here.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

std::optional<std::int64_t>& SetTicks() {
    static std::optional<std::int64_t> ticks;
    return ticks;
}

// Days from 0001-01-01 to the given civil date.
std::int64_t DaysSinceYearOne(int year, int month, int day) {
    using namespace std::chrono;
    // A day past the month's end runs on into the next month (30 February 2024 gives 1 March), but
    // a month outside 1..12 has no defined result.
    const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)};
    const sys_days yearOne = std::chrono::year{1} / January / 1;
    return (date - yearOne).count();
}

}  // namespace

std::int64_t Clock::LocalNowTicks() {
    if (SetTicks()) return *SetTicks();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t may round; the fraction is taken against the second it names.
    auto fraction = duration_cast<nanoseconds>(now - system_clock::from_time_t(seconds)).count();
    // Had the second been rounded up, from 10.7 to 11 say, the fraction would be -0.3 s; it counts
    // as 0.
    if (fraction < 0) fraction = 0;
    // tm counts years from 1900 and months from 0. A tick is 100 ns, hence the division.
    return Ticks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) +
           fraction / 100;
}

void Clock::SetNow(std::int64_t ticks) { SetTicks() = ticks; }
void Clock::UseDeviceClock() { SetTicks().reset(); }
bool Clock::IsSet() { return SetTicks().has_value(); }

std::int64_t Clock::Ticks(int year, int month, int day, int hour, int minute, int second) {
    // For example, 0001-01-02 00:00:01 is 1 * 864,000,000,000 + 10,000,000 = 864,010,000,000
    // ticks.
    return DaysSinceYearOne(year, month, day) * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
           second * TicksPerSecond;
}

DateTime Clock::ToDateTime(std::int64_t ticks) {
    using namespace std::chrono;
    const std::int64_t days = ticks / TicksPerDay;
    // A remainder of 3661 seconds becomes 01:01:01 below.
    const std::int64_t secondOfDay = (ticks % TicksPerDay) / TicksPerSecond;
    const year_month_day date{sys_days{std::chrono::year{1} / January / 1} + std::chrono::days{days}};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(secondOfDay / 3600),
                    static_cast<int>(secondOfDay / 60 % 60),
                    static_cast<int>(secondOfDay % 60)};
}

}  // namespace engine
