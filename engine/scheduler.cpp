#include "scheduler.h"

#include <algorithm>

#include "binding.h"

namespace bv {
namespace {
// Min-heap on (due, seq).
bool later(const Scheduler::Call& a, const Scheduler::Call& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::schedule(double due, Component* target, const OpInfo* op) {
    heap_.push_back(Call{due, nextSeq_++, Ref<Component>(target), op});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::runDue(double now) {
    const std::uint64_t cutoff = nextSeq_;
    while (!heap_.empty()) {
        const Call& top = heap_.front();
        // Everything due now and scheduled before this phase sorts ahead of what it schedules.
        if (top.due > now || top.seq >= cutoff) break;
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Call call = std::move(heap_.back());
        heap_.pop_back();
        Component* target = call.target.get();
        if (!target) continue;  // died meanwhile
        if (observer_) observer_(call);
        call.op->call(*target, 0);
    }
}

void Scheduler::clear() { heap_.clear(); }

}  // namespace bv
