#ifndef TESTS_ITEMS_ARRAYALLOCATIONS_H
#define TESTS_ITEMS_ARRAYALLOCATIONS_H

// Watches the non-throwing array allocations of a test binary (the form text copies
// use): how many were made, of what sizes, which are still live, and can make the
// next one fail. Released blocks are overwritten before they go back, so a read of a
// released text shows as wrong characters even without a sanitizer.

#include <cstddef>

namespace arrayAllocations {

// Forgets every allocation made so far (live blocks stay live but are no longer
// counted) and stops any planned failure.
void reset();

// Non-throwing array allocations since the last reset, and the size of the i-th.
std::size_t count();
std::size_t size(std::size_t i);

// Blocks from those allocations not yet released.
std::size_t live();

// The next non-throwing array allocation yields a null pointer.
void failNext();

}  // namespace arrayAllocations

#endif
