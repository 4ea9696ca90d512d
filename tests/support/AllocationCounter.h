#pragma once
// Counts heap allocations through operator new while counting is on, on the thread that
// turned it on (background jobs' allocations are not counted). A test program
// that uses these functions gets counting replacements of the global operator new and
// delete (from AllocationCounter.cpp); programs that do not use them keep the defaults.
//
//   testing_support::StartCountingAllocations();
//   StepFrames(100);
//   EXPECT_EQ(testing_support::StopCountingAllocations(), 0);

namespace testing_support {

void StartCountingAllocations();
// Stops counting and returns the number of allocations since the start.
long StopCountingAllocations();

}  // namespace testing_support
