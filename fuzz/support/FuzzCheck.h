#pragma once
// What a fuzz target checks: a broken promise aborts, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool condition, std::string_view what) {
    if (!condition) Broken(what);
}

}  // namespace fuzz
