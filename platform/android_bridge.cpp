/*
 * Carries out operations on emulated platform classes that are looked up by name. Each operation
 * is traced first, then its class and member are found, then invoke runs the method. A missing
 * class, member or fitting argument list becomes one logged line and an empty value. The trace is
 * the mutable state shared between threads here, and its own mutex guards it.
 */
#include "platform/android_bridge.h"

#include <mutex>

#include <fmt/format.h>
#include <utility>

#include "engine/core/log.h"
#include "platform/android_classes.h"

namespace bv {
namespace {

// Hold the mutex for every access to lines.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Never destroyed: UI tasks still running at exit may trace.
Trace& traceState() {
    static auto* t = new Trace;
    return *t;
}

void traced(std::string line) {
    auto& t = traceState();
    std::lock_guard lock(t.mutex);
    t.lines.push_back(std::move(line));
}

void fault(std::string_view what) {
    Log::error("android bridge: " + std::string(what));
}

std::string argList(const BridgeArgs& args) {
    std::string text = "(";
    // The separator is left out before the first item, so a string and an int give "(string,
    // int)". Kinds are listed, not values.
    for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + describe(args[i]);
    return text + ")";
}

// Runs an emulated method; arguments that do not fit it are reported.
template <class Fn, class... Self>
BridgeValue invoke(const Fn& fn, std::string_view qualified, const BridgeArgs& args,
                   const Self&... self) {
    // The self pack is empty for static methods and constructors and holds one object for instance
    // methods. An empty optional means the arguments did not fit; a void method's success is an
    // optional that holds std::monostate.
    if (auto result = fn(self..., args)) return std::move(*result);
    fault(std::string(qualified) + " cannot take the arguments " + argList(args));
    return {};
}

}  // namespace

BridgeObject::BridgeObject(std::shared_ptr<BridgeInstance> self) : self_(std::move(self)) {}

std::string_view BridgeObject::className() const {
    return self_ ? std::string_view(self_->className) : "";
}

BridgeObject BridgeObject::construct(std::string_view className, std::vector<BridgeValue> args) {
    traced("new " + std::string(className));
    const EmulatedClass* c = findEmulatedClass(className);
    if (!c) {
        fault(fmt::format("no class \"{}\"", className));
        return {};
    }
    // An empty std::function tests false; toasts, for instance, come from makeText and have no
    // constructor.
    if (!c->constructor) {
        fault(std::string(className) + " cannot be constructed");
        return {};
    }
    // If invoke reported a fault its result is empty, and as turns that into a null reference
    // without a second report.
    return bridge_detail::as<BridgeObject>(
        invoke(c->constructor, std::string(className) + ".<init>", args), className);
}

BridgeValue BridgeObject::call(std::string_view method, std::vector<BridgeValue> args) const {
    // A null reference has no class to name, so calling "show" on it is traced as "call
    // null.show".
    if (!self_) {
        traced("call null." + std::string(method));
        fault(fmt::format("\"{}\" called on a null object", method));
        return {};
    }
    const std::string qualified = self_->className + "." + std::string(method);
    traced("call " + qualified);
    const EmulatedClass* c = findEmulatedClass(self_->className);
    const Method* found = nullptr;
    if (c)
        if (const auto it = c->methods.find(method); it != c->methods.end()) found = &it->second;
    if (!found) {
        fault("no method " + qualified);
        return {};
    }
    return invoke(*found, qualified, args, *this);
}

// class_ stays null for an unknown name. Later static reads and calls are still traced but return
// quietly, so the wrong name is reported once per opening.
BridgeClass::BridgeClass(std::string_view name) : name_(name), class_(findEmulatedClass(name)) {
    traced("open " + name_);
    if (!class_) fault(fmt::format("no class \"{}\"", name_));
}

BridgeValue BridgeClass::getStatic(std::string_view field) const {
    const std::string qualified = name_ + "." + std::string(field);
    traced("get " + qualified);
    if (!class_) return {};  // reported when opened
    const auto it = class_->staticFields.find(field);
    if (it == class_->staticFields.end()) {
        fault("no static field " + qualified);
        return {};
    }
    return it->second;
}

BridgeValue BridgeClass::callStatic(std::string_view method, std::vector<BridgeValue> args) const {
    const std::string qualified = name_ + "." + std::string(method);
    traced("call " + qualified);
    if (!class_) return {};  // reported when opened
    const auto it = class_->staticMethods.find(method);
    if (it == class_->staticMethods.end()) {
        fault("no static method " + qualified);
        return {};
    }
    return invoke(it->second, qualified, args);
}

std::vector<std::string> AndroidBridge::trace() {
    auto& t = traceState();
    std::lock_guard lock(t.mutex);
    // The copy is made before the lock is released, so the caller can read it while other threads
    // go on tracing.
    return t.lines;
}

void AndroidBridge::clearTrace() {
    auto& t = traceState();
    std::lock_guard lock(t.mutex);
    t.lines.clear();
}

// For example getStatic<std::string>("LENGTH_SHORT") finds an int and reports that "LENGTH_SHORT"
// did not give a string.
void bridge_detail::reportWrongResult(std::string_view what, std::string_view wanted) {
    fault(fmt::format("\"{}\" did not give {}", what, wanted));
}

}  // namespace bv
