#include "engine/core/routine_pool.h"

#include <cstdlib>

namespace bv::routine_pool {
namespace {

constexpr std::size_t kGrain = 64;    // sizes are rounded up to this
constexpr std::size_t kLargest = 2048;  // larger blocks go straight to the heap
constexpr std::size_t kBuckets = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& head(std::size_t bucket) {
    static FreeBlock* heads[kBuckets] = {};
    return heads[bucket];
}

std::size_t bucketOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    FreeBlock*& h = head(bucketOf(size));
    if (FreeBlock* b = h) {
        h = b->next;
        return b;
    }
    return ::operator new((bucketOf(size) + 1) * kGrain);
}

void release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    FreeBlock*& h = head(bucketOf(size));
    h = new (p) FreeBlock{h};
}

}  // namespace bv::routine_pool
