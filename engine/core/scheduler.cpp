#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/binding.h"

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
    // Calls made by these calls wait for a later frame; one due earlier than the calls still
    // waiting here (a negative delay) must not hold them back, so it is set aside.
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Call call = std::move(heap_.back());
        heap_.pop_back();
        if (call.seq >= cutoff) {
            setAside_.push_back(std::move(call));
            continue;
        }
        Component* target = call.target.get();
        if (!target) continue;  // died meanwhile
        if (observer_) observer_(call);
        call.op->call(*target, 0);
    }
    for (auto& call : setAside_) {
        heap_.push_back(std::move(call));
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    setAside_.clear();
}

void Scheduler::clear() {
    heap_.clear();
    setAside_.clear();
}

}  // namespace bv
