#pragma once
// The moments a start-up probe reports to bench/StartupBenchmark.cpp: one line on standard
// output per moment, "<name> <nanoseconds>", on the system's monotonic clock, which the
// benchmark reads too (its own moment of starting the program is on the same clock).

#include <cstdio>
#include <ctime>

namespace startup {

inline long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void Mark(const char* moment) {
    std::printf("%s %lld\n", moment, MonotonicNanoseconds());
    std::fflush(stdout);
}

}  // namespace startup
