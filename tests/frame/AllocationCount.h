#pragma once

// This program (the frame tests) counts every allocation of the global operator new, so that a
// test can prove that a path takes no memory. Under the address sanitizer the libraries the
// program loads pair its own allocation functions with theirs: the count is kept only without it.

#include <cstddef>

#include "../SanitizerInterface.h"

#ifdef TEST_HAS_SANITIZER_INTERFACE
constexpr bool kAllocationsCounted = false;
#else
constexpr bool kAllocationsCounted = true;
#endif

// Allocations made so far, on every thread.
size_t allocationsMade();
