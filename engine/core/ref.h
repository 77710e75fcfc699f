#pragma once
// Non-owning handles to engine objects. A handle reads empty once its target is destroyed, as the
// phone engine's destroyed objects compare equal to null.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace bv {

class Object;

// Shared between an object and every handle to it; the object clears `target` when it dies and
// the last holder to let go frees it. Blocks come from a pool in creation order, so the handles
// to an object and to its children, made one after another, read neighbouring memory. A handle
// may be let go on any thread, so holding is counted atomically and the pool is locked.
struct Life {
    Object* target = nullptr;
    std::atomic<std::uint32_t> holders{1};

    // A block holding `target`, held once (by the object).
    static Life* make(Object* target);
    void hold() { holders.fetch_add(1, std::memory_order_relaxed); }
    void drop() {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) release(this);
    }

private:
    static void release(Life* life);
};

// Base of GameObject and Component: owns the life token that handles watch, and a serial number
// that no later object of the process takes again (its memory may be).
class Object {
public:
    Object() : life_(Life::make(this)), serial_(nextSerial()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        life_->target = nullptr;
        life_->drop();
    }
    Life* life() const { return life_; }
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    Life* life_;
    std::uint64_t serial_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->life() : nullptr) { hold(); }
    Ref(const Ref& other) : life_(other.life_) { hold(); }
    Ref(Ref&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : life_(other.lifeToken()) {
        hold();
    }
    Ref& operator=(const Ref& other) {
        if (other.life_) other.life_->hold();
        drop();
        life_ = other.life_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            drop();
            life_ = std::exchange(other.life_, nullptr);
        }
        return *this;
    }
    ~Ref() { drop(); }

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // True when the handle was never set (as opposed to set to a target that has died).
    bool unset() const { return !life_; }
    Life* lifeToken() const { return life_; }

private:
    void hold() const {
        if (life_) life_->hold();
    }
    void drop() {
        if (life_) life_->drop();
    }
    Life* life_ = nullptr;
};

}  // namespace bv
