#pragma once

#include <functional>

// Test support for the real-time checks: an executable that links
// AllocationCounter.cpp has its global operator new replaced by one that can
// count. Each call starts from zero and stops counting when the action returns.

// The allocations any thread makes while the action runs.
long CountAllocationsDuring(const std::function<void()>& action);

// The allocations the calling thread makes while the action runs; other
// threads (a logger, a worker) are not counted.
long CountThreadAllocationsDuring(const std::function<void()>& action);

// The bytes the calling thread allocates while the action runs, freed or not:
// an upper bound of what the action adds to the peak memory use.
long long CountThreadAllocatedBytesDuring(const std::function<void()>& action);
