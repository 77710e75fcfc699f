#pragma once
// Memory for timed routines: their coroutine frames and shared states come from free lists by
// size, kept for reuse, so a routine started in every frame (a pedestrian's repeated waits) costs
// no heap allocation once the lists hold enough blocks. Main thread only, as routines are.
#include <cstddef>
#include <new>

namespace bv::routine_pool {

// A block of at least `size` bytes, aligned for any object.
void* allocate(std::size_t size);
// Gives back a block from allocate(size).
void release(void* p, std::size_t size) noexcept;
// Up to `routines` more routines may run at once (a component that starts many says so when it
// starts): a bucket's first chunk from the heap then holds room for all that were expected.
void expect(std::size_t routines);
// Takes back an expect(routines) of a component that is gone.
void unexpect(std::size_t routines);

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(routine_pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { routine_pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace bv::routine_pool
