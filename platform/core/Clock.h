#pragma once
// Clock: the device's local wall-clock time as a count of 100-nanosecond ticks since
// 0001-01-01 00:00 (the proleptic Gregorian calendar), the form in which the game
// stores moments such as the last daily-reward collection.
//
// Tests set "now" instead of waiting for it:
//
//   engine::Clock::SetNow(engine::Clock::Ticks(2024, 3, 1, 10, 0));
//   ...
//   engine::Clock::UseDeviceClock();

#include <cstdint>
#include <optional>

namespace engine {

// A moment on the calendar, to the second (month 1..12, day 1..31, hour 0..23).
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // The last tick of 9999-12-31, the latest moment the tick form can name.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // Now on the local clock (the device's time zone), or the time a test has set.
    static std::int64_t LocalNowTicks();

    // Makes LocalNowTicks answer `ticks` until UseDeviceClock is called.
    static void SetNow(std::int64_t ticks);
    static void UseDeviceClock();
    static bool IsSet();

    // The ticks of a calendar date and time of day (month 1..12, day 1..31).
    static std::int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The calendar date and time of day of `ticks` (0 ..= MaxTicks); fractions of a second
    // are dropped.
    static DateTime ToDateTime(std::int64_t ticks);
};

}  // namespace engine
