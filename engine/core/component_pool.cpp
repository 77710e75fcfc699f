// Pools for components by size (slot_pool.h): components of one class made one after another
// lie side by side.
#include <new>

#include "engine/core/component.h"
#include "engine/core/slot_pool.h"

namespace bv {
namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kLargest = 1024;  // larger components use the plain allocator

std::size_t slotSize(std::size_t size) {
    return (size + kAlign - 1) / kAlign * kAlign;
}

SlotPool& pool(std::size_t slot) {
    // Never destroyed: components may die during exit.
    static auto* pools = [] {
        auto* p = new std::vector<SlotPool>();
        for (std::size_t s = 0; s <= kLargest; s += kAlign) p->emplace_back(s ? s : kAlign, kAlign);
        return p;
    }();
    return (*pools)[slot / kAlign];
}

}  // namespace

void* Component::operator new(std::size_t size) {
    const std::size_t slot = slotSize(size);
    if (!SlotPool::kPooled || slot > kLargest) return ::operator new(size);
    return pool(slot).take();
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t slot = slotSize(size);
    if (!SlotPool::kPooled || slot > kLargest) {
        ::operator delete(p);
        return;
    }
    pool(slot).give(p);
}

}  // namespace bv
