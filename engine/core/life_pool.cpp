// The pool of life tokens (ref.h): 16-byte blocks in creation order.
#include <mutex>
#include <new>

#include "engine/core/ref.h"
#include "engine/core/slot_pool.h"

namespace bv {
namespace {

struct LifePool {
    std::mutex lock;
    SlotPool slots{sizeof(Life), alignof(Life)};
};

LifePool& lifePool() {
    static auto* pool = new LifePool();  // never destroyed: handles may be let go during exit
    return *pool;
}

}  // namespace

Life* Life::make(Object* target) {
    if (!SlotPool::kPooled) return new Life{target};
    LifePool& pool = lifePool();
    void* slot;
    {
        std::lock_guard held(pool.lock);
        slot = pool.slots.take();
    }
    return new (slot) Life{target};
}

void Life::release(Life* life) {
    if (!SlotPool::kPooled) {
        delete life;
        return;
    }
    life->~Life();
    LifePool& pool = lifePool();
    std::lock_guard held(pool.lock);
    pool.slots.give(life);
}

}  // namespace bv
