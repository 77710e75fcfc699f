#pragma once
// SlotPool: fixed-size slots handed out in order from 64 KiB blocks, freed slots taken back on a
// free list. Objects made one after another (a scene's load) therefore lie side by side, and the
// frame's loops read them in a stream instead of hopping between scattered allocations. Main
// thread only, as is all scene work. Sanitizer builds use the plain allocator, so every object
// stays its own checked allocation.
#include <cstddef>
#include <memory>
#include <vector>

namespace bv {

#if defined(__SANITIZE_ADDRESS__)  // GCC's spelling
#define BV_PLAIN_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang's (the fuzz targets)
#define BV_PLAIN_ALLOCATIONS 1
#endif
#endif

class SlotPool {
public:
#ifdef BV_PLAIN_ALLOCATIONS
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    static constexpr std::size_t kBlock = 64 * 1024;

    // Slots of `slot` bytes (a multiple of `align`, which divides the block's own alignment).
    SlotPool(std::size_t slot, std::size_t align) : slot_(slot), align_(align) {}
    void* take();
    void give(void* p) noexcept;

private:
    std::size_t slot_, align_;
    void* freeList_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::vector<std::unique_ptr<char[]>> blocks_;  // kept for the pool's life
};

}  // namespace bv
