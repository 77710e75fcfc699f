#include "engine/core/routine_pool.h"

#include <algorithm>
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

// Blocks come from the heap in chunks. A bucket is topped up to room for every routine that
// components said may run at once (taken as they start, not in play), and one that runs dry
// anyway doubles, so that more waits at once than ever before reach the heap seldom. Each chunk
// starts with a link to the one before: the pool keeps them all.
struct Chunk {
    Chunk* previous;
};
constexpr std::size_t kFirstChunk = 32;  // blocks

std::size_t& expected() {
    static std::size_t routines = 0;
    return routines;
}

Chunk*& lastChunk() {
    static Chunk* last = nullptr;
    return last;
}

std::size_t& owned(std::size_t bucket) {
    static std::size_t blocks[kBuckets] = {};
    return blocks[bucket];
}

// A routine takes two blocks, its frame and its state, which may share a bucket.
std::size_t wanted() { return std::max(kFirstChunk, 2 * expected()); }

void refill(std::size_t bucket) {
    const std::size_t blockSize = (bucket + 1) * kGrain;
    std::size_t& has = owned(bucket);
    const std::size_t count = has < wanted() ? wanted() - has : has;
    auto* chunk = static_cast<Chunk*>(::operator new(kGrain + count * blockSize));
    chunk->previous = lastChunk();
    lastChunk() = chunk;
    has += count;
    char* blocks = reinterpret_cast<char*>(chunk) + kGrain;
    FreeBlock*& h = head(bucket);
    for (std::size_t i = count; i-- > 0;) h = new (blocks + i * blockSize) FreeBlock{h};
}

}  // namespace

void expect(std::size_t routines) { expected() += routines; }

void unexpect(std::size_t routines) { expected() -= std::min(routines, expected()); }

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t bucket = bucketOf(size);
    FreeBlock*& h = head(bucket);
    if (!h || owned(bucket) < wanted()) refill(bucket);
    FreeBlock* b = h;
    h = b->next;
    return b;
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
