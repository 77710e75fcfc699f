#pragma once
// Non-owning handles to engine objects. A handle reads empty once its target is destroyed, as the
// phone engine's destroyed objects compare equal to null.
#include <atomic>
#include <cstdint>
#include <memory>

namespace bv {

class Object;

// Shared between an object and every handle to it; the object clears it when it dies.
struct Life {
    Object* target = nullptr;
};

// Base of GameObject and Component: owns the life token that handles watch, and a serial number
// that no later object of the process takes again (its memory may be).
class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})), serial_(nextSerial()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }
    const std::shared_ptr<Life>& life() const { return life_; }
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::shared_ptr<Life> life_;
    std::uint64_t serial_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->life() : nullptr) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : life_(other.lifeToken()) {}

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // True when the handle was never set (as opposed to set to a target that has died).
    bool unset() const { return !life_; }
    const std::shared_ptr<Life>& lifeToken() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace bv
