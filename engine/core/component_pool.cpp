// Pools for components by size: each size class hands out slots from 64 KiB blocks in order and
// takes freed slots back on a free list. Components of one class made one after another (a
// scene's load) therefore lie side by side, and the update loop reads them in a stream instead
// of hopping between scattered allocations. Main thread only, as is all scene work. Sanitizer
// builds use the plain allocator, so every component stays its own checked allocation.
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/component.h"

namespace bv {
namespace {

#if defined(__SANITIZE_ADDRESS__)  // GCC's spelling
#define BV_PLAIN_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang's (the fuzz targets)
#define BV_PLAIN_ALLOCATIONS 1
#endif
#endif
#ifdef BV_PLAIN_ALLOCATIONS
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kAlign = 16;
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kLargest = 1024;  // larger components use the plain allocator

struct SizeClass {
    void* freeList = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kLargest / kAlign + 1];
    std::vector<std::unique_ptr<char[]>> blocks;  // kept for the program's life
};

Pools& pools() {
    static Pools* p = new Pools();  // never destroyed: components may die during exit
    return *p;
}

std::size_t slotSize(std::size_t size) {
    return (size + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    const std::size_t slot = slotSize(size);
    if (!kPooled || slot > kLargest) return ::operator new(size);
    SizeClass& c = pools().classes[slot / kAlign];
    if (c.freeList) {
        void* p = c.freeList;
        c.freeList = *static_cast<void**>(p);
        return p;
    }
    // Compared as a distance: adding to the null pointer of an empty class is undefined.
    if (!c.next || static_cast<std::size_t>(c.end - c.next) < slot) {
        auto block = std::make_unique<char[]>(kBlock);
        c.next = block.get();
        c.end = block.get() + kBlock;
        pools().blocks.push_back(std::move(block));
    }
    void* p = c.next;
    c.next += slot;
    return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t slot = slotSize(size);
    if (!kPooled || slot > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = pools().classes[slot / kAlign];
    *static_cast<void**>(p) = c.freeList;
    c.freeList = p;
}

}  // namespace bv
