#pragma once
// A stand-in for the engine's bridge to the Android platform, emulating the few platform classes
// the game reaches through it:
//   org.binrovia.engine.PlayerActivity  static "currentActivity"; on the activity "runOnUiThread"
//                                       (runs the runnable on the real UI thread, see ui_thread.h)
//                                       and "getApplicationContext"
//   android.widget.Toast                static int "LENGTH_SHORT" (0), "LENGTH_LONG" (1); static
//                                       "makeText"(context, String, int); on a toast "show", which
//                                       pins its text to the ToastBoard
//   java.lang.String                    constructed from a std::string
// As on the platform, a wrong class, field, method or argument list raises nothing: it is one line
// on stderr and the result is null (0 for an int). Every operation is traced, so tests can follow
// the sequence. Safe from any thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bv {

class BridgeObject;
struct BridgeInstance;  // an object's class and fields (android_classes.h)

// A task handed to the platform, as a Java Runnable.
struct BridgeRunnable {
    std::function<void()> run;
};

// An argument or result: nothing (void or null), an int, a plain string, an object or a runnable.
using BridgeValue = std::variant<std::monostate, int, std::string, BridgeObject, BridgeRunnable>;

// A reference to a platform object; default constructed, the null reference.
class BridgeObject {
  public:
    BridgeObject() = default;
    explicit BridgeObject(std::shared_ptr<BridgeInstance> self);

    // Builds an object of `className` from `args` ("java.lang.String" from a std::string).
    static BridgeObject construct(std::string_view className, std::vector<BridgeValue> args);
    // Calls an instance method; the result, or nothing for a void method.
    BridgeValue call(std::string_view method, std::vector<BridgeValue> args = {}) const;
    // Calls an instance method whose result is a T (int, std::string, BridgeObject).
    template <class T>
    T call(std::string_view method, std::vector<BridgeValue> args = {}) const;

    // Whether this is the null reference.
    bool isNull() const { return !self_; }
    // The object's class name; empty for null.
    std::string_view className() const;
    // The object's state, for the emulated classes; null for null.
    BridgeInstance* instance() const { return self_.get(); }

  private:
    std::shared_ptr<BridgeInstance> self_;
};

struct EmulatedClass;

// A platform class opened by name.
class BridgeClass {
  public:
    // Opens the class `name`; an unknown name is reported and gives a class that finds nothing.
    explicit BridgeClass(std::string_view name);

    // Whether the class exists.
    bool found() const { return class_ != nullptr; }
    const std::string& name() const { return name_; }
    // Reads a static field.
    BridgeValue getStatic(std::string_view field) const;
    template <class T>
    T getStatic(std::string_view field) const;
    // Calls a static method.
    BridgeValue callStatic(std::string_view method, std::vector<BridgeValue> args = {}) const;
    template <class T>
    T callStatic(std::string_view method, std::vector<BridgeValue> args = {}) const;

  private:
    std::string name_;
    const EmulatedClass* class_ = nullptr;
};

// The bridge's trace of operations, e.g. "open android.widget.Toast",
// "get android.widget.Toast.LENGTH_SHORT", "call android.widget.Toast.makeText".
class AndroidBridge {
  public:
    // Every operation since the start or the last clearTrace(), oldest first.
    static std::vector<std::string> trace();
    static void clearTrace();
};

namespace bridge_detail {
// `value` as a T; nothing gives T{} quietly (its fault was reported already), another kind is
// reported with `what` and gives T{}.
template <class T>
T as(const BridgeValue& value, std::string_view what);
void reportWrongResult(std::string_view what, std::string_view wanted);
}  // namespace bridge_detail

template <class T>
T bridge_detail::as(const BridgeValue& value, std::string_view what) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    if (!std::holds_alternative<std::monostate>(value)) {
        if constexpr (std::is_same_v<T, int>)
            reportWrongResult(what, "an int");
        else if constexpr (std::is_same_v<T, std::string>)
            reportWrongResult(what, "a string");
        else
            reportWrongResult(what, "an object");
    }
    return T{};
}

template <class T>
T BridgeObject::call(std::string_view method, std::vector<BridgeValue> args) const {
    return bridge_detail::as<T>(call(method, std::move(args)), method);
}

template <class T>
T BridgeClass::getStatic(std::string_view field) const {
    return bridge_detail::as<T>(getStatic(field), field);
}

template <class T>
T BridgeClass::callStatic(std::string_view method, std::vector<BridgeValue> args) const {
    return bridge_detail::as<T>(callStatic(method, std::move(args)), method);
}

}  // namespace bv
