#ifndef ITEMS_ALLOCATION_H
#define ITEMS_ALLOCATION_H

// How the item programs allocate: every `new` of theirs is the non-throwing form, which
// yields a null pointer when no memory is left (items/allocation.cpp gives its functions).

#include <new>

// The tag that chooses the non-throwing form, a value of the program's own rather than the
// runtime's std::nothrow object. Naming that object links in the part of the C++ runtime
// that defines it, and on a machine without atomic instructions (32-bit ARM before v6) that
// part guards the new-handler with a lock whose code can throw, drawing the runtime's whole
// exception support into a program that throws nothing.
inline constexpr std::nothrow_t noThrow{};

#endif
