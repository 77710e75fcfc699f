#pragma once
// Delayed calls: (due game time, sequence number, component handle, operation) in a binary heap.
// Ties run in scheduling order. Pending calls survive disabling and deactivation of their
// component and die with it. A call scheduled while the timers phase runs waits for a later
// frame, even when it is already due.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace bv {

class Component;
struct OpInfo;

class Scheduler {
public:
    struct Call {
        double due;
        std::uint64_t seq;
        Ref<Component> target;
        const OpInfo* op;
    };

    void schedule(double due, Component* target, const OpInfo* op);
    // Runs every call due at `now` that was scheduled before this call began.
    void runDue(double now);
    void clear();
    std::size_t pending() const { return heap_.size(); }
    const std::vector<Call>& calls() const { return heap_; }
    // Observer of every call as it runs (the console's trace).
    void setObserver(std::function<void(const Call&)> observer) { observer_ = std::move(observer); }

private:
    std::vector<Call> heap_;
    std::vector<Call> setAside_;  // made while runDue runs; back in the heap when it ends
    std::uint64_t nextSeq_ = 0;
    std::function<void(const Call&)> observer_;
};

}  // namespace bv
