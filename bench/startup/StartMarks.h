#pragma once
// The moments a start-up probe reports to bench/StartupBenchmark.cpp: one line on standard
// output per moment, "<name> <nanoseconds>", on the system's monotonic clock, which the
// benchmark reads too (its own moment of starting the program is on the same clock).

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace startup {

inline long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The processor time the process has used so far, all its threads, in nanoseconds.
inline long long ProcessorNanoseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto nanoseconds = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_usec * 1000LL; };
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

// Reports a value that is not a moment (a count, an amount of processor time).
inline void Report(const char* name, long long value) {
    std::printf("%s %lld\n", name, value);
    std::fflush(stdout);
}

inline void Mark(const char* moment) {
    std::printf("%s %lld\n", moment, MonotonicNanoseconds());
    std::fflush(stdout);
}

}  // namespace startup
