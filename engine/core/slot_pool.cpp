#include "engine/core/slot_pool.h"

#include <cstdint>

namespace bv {

void* SlotPool::take() {
    if (freeList_) {
        void* p = freeList_;
        freeList_ = *static_cast<void**>(p);
        return p;
    }
    // Compared as a distance: adding to the null pointer of an empty pool is undefined.
    if (!next_ || static_cast<std::size_t>(end_ - next_) < slot_) {
        auto block = std::make_unique<char[]>(kBlock + align_);
        const auto at = reinterpret_cast<std::uintptr_t>(block.get());
        next_ = block.get() + (align_ - at % align_) % align_;
        end_ = next_ + kBlock;
        blocks_.push_back(std::move(block));
    }
    void* p = next_;
    next_ += slot_;
    return p;
}

void SlotPool::give(void* p) noexcept {
    *static_cast<void**>(p) = freeList_;
    freeList_ = p;
}

}  // namespace bv
