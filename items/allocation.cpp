// The non-throwing allocation functions of the item programs, and the deallocation
// functions that go with them, all on malloc and free.
//
// The C++ runtime's own non-throwing new calls the throwing one and catches bad_alloc.
// Throwing needs memory for the exception; when the heap is exhausted it comes from an
// emergency pool that the runtime allocates before main, and when that start-up
// allocation has failed too, the throw ends the program by std::terminate instead of
// returning a null pointer. These versions ask malloc and pass its answer on, so an
// allocation failure is always a null pointer, from the first allocation of the
// process on. The ordinary deletes are replaced too, so that every block these
// functions hand out goes back to free, also under a checker that watches which family
// of functions a block came from.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each form calls this, not the other form, so that a memory checker sees which form a
// block came from. malloc(0) may give a null pointer on success; new never does.
inline void* allocate(std::size_t size) noexcept { return std::malloc(size != 0 ? size : 1); }

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return allocate(size);
}

// The plain forms free what the non-throwing forms above gave; the throwing forms of new
// stay the runtime's, which allocate with malloc as well.
// NOLINTNEXTLINE(cert-dcl54-cpp,misc-new-delete-overloads)
void operator delete(void* block) noexcept { std::free(block); }

// NOLINTNEXTLINE(cert-dcl54-cpp,misc-new-delete-overloads)
void operator delete[](void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }

void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }

void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept { std::free(block); }

void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept { std::free(block); }
