// Counts the heap allocations made through operator new between the two calls.
#pragma once

#include <atomic>

void startCountingAllocations();
long stopCountingAllocations();  // the allocations since the start
