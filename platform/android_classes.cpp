/*
 * Builds the table of emulated classes, whose methods are lambdas keyed by name, and looks classes
 * up for the bridge. An object is a class name with a map of fields, which methods reach through
 * self. The usual path runs from the current activity to its context, then through makeText to a
 * toast whose show posts to the ToastBoard. Each lambda checks its own arguments and returns
 * nullopt when they do not fit, which the bridge reports.
 */
#include "platform/android_classes.h"

#include <memory>
#include <utility>

#include "platform/toast_board.h"
#include "platform/ui_thread.h"

namespace bv {
namespace {

constexpr std::string_view kPlayerActivity = "org.binrovia.engine.PlayerActivity";
constexpr std::string_view kContext = "android.content.Context";
constexpr std::string_view kToast = "android.widget.Toast";
constexpr std::string_view kString = "java.lang.String";

// Copies of the returned reference share one instance and so the same fields.
BridgeObject makeObject(std::string_view className,
                        std::map<std::string, BridgeValue, std::less<>> fields = {}) {
    return BridgeObject(std::make_shared<BridgeInstance>(
        BridgeInstance{std::string(className), std::move(fields)}));
}

// The result of a void method (built in place: a moved-from temporary trips GCC's
// maybe-uninitialized warning under the sanitizers).
std::optional<BridgeValue> voidResult() { return std::optional<BridgeValue>(std::in_place); }

// Gives nullptr for an index past the end, another kind of value or a null reference, so callers
// need one test. The pointer refers into args and is valid only as long as args.
const BridgeObject* objectArg(const BridgeArgs& args, std::size_t i) {
    const auto* object = i < args.size() ? std::get_if<BridgeObject>(&args[i]) : nullptr;
    return object && !object->isNull() ? object : nullptr;
}

// The text of a CharSequence argument: a java.lang.String, or a plain string.
std::optional<std::string> textArg(const BridgeArgs& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&args[i])) return *text;
    const auto* string = objectArg(args, i);
    if (!string || string->className() != kString) return std::nullopt;
    // The String constructor below sets "value" as a string; at() and std::get would throw without
    // it.
    return std::get<std::string>(string->instance()->fields.at("value"));
}

EmulatedClass playerActivity(const BridgeObject& context) {
    EmulatedClass c{std::string(kPlayerActivity), {}, {}, {}, {}};
    // Made once with the table, so every read of the field refers to the same activity.
    c.staticFields.emplace("currentActivity", makeObject(kPlayerActivity));
    c.methods.emplace(
        "runOnUiThread",
        [](const BridgeObject&, const BridgeArgs& args) -> std::optional<BridgeValue> {
            const auto* runnable =
                args.size() == 1 ? std::get_if<BridgeRunnable>(&args[0]) : nullptr;
            // An empty std::function would throw when called, so it is refused here, before it
            // reaches the UI thread.
            if (!runnable || !runnable->run) return std::nullopt;
            UiThread::post(runnable->run);
            // Success without a value; nullopt here would be reported as wrong arguments.
            return voidResult();
        });
    // Capturing the reference by value shares its instance, so each call returns the context made
    // in buildClasses.
    c.methods.emplace(
        "getApplicationContext",
        [context](const BridgeObject&, const BridgeArgs& args) -> std::optional<BridgeValue> {
            if (!args.empty()) return std::nullopt;
            return context;
        });
    return c;
}

EmulatedClass toast() {
    EmulatedClass c{std::string(kToast), {}, {}, {}, {}};
    c.staticFields.emplace("LENGTH_SHORT", 0);
    c.staticFields.emplace("LENGTH_LONG", 1);
    c.staticMethods.emplace("makeText", [](const BridgeArgs& args) -> std::optional<BridgeValue> {
        const auto text = textArg(args, 1);
        // This size test fixes the count for the whole list. For example (context, "Saved", 0)
        // gives a toast with text "Saved" and duration 0, while two or four arguments are refused.
        const int* duration = args.size() == 3 ? std::get_if<int>(&args[2]) : nullptr;
        if (!objectArg(args, 0) || !text || !duration) return std::nullopt;
        return makeObject(kToast, {{"text", *text}, {"duration", *duration}});
    });
    c.methods.emplace(
        "show", [](const BridgeObject& self, const BridgeArgs& args) -> std::optional<BridgeValue> {
            if (!args.empty()) return std::nullopt;
            // Relies on makeText having set both fields with these types.
            const auto& fields = self.instance()->fields;
            ToastBoard::post(
                {std::get<std::string>(fields.at("text")), std::get<int>(fields.at("duration"))});
            return voidResult();
        });
    return c;
}

EmulatedClass javaString() {
    EmulatedClass c{std::string(kString), {}, {}, {}, {}};
    c.constructor = [](const BridgeArgs& args) -> std::optional<BridgeValue> {
        const auto text = textArg(args, 0);
        // textArg already refuses an empty list; the size test refuses extra arguments.
        if (!text || args.size() != 1) return std::nullopt;
        return makeObject(kString, {{"value", *text}});
    };
    c.methods.emplace(
        "length",
        [](const BridgeObject& self, const BridgeArgs& args) -> std::optional<BridgeValue> {
            if (!args.empty()) return std::nullopt;
            return static_cast<int>(
                std::get<std::string>(self.instance()->fields.at("value")).size());
        });
    return c;
}

using ClassTable = std::map<std::string, EmulatedClass, std::less<>>;

ClassTable buildClasses() {
    ClassTable classes;
    const BridgeObject context = makeObject(kContext);
    // Elements of an initializer list are const, so the loop takes a copy that can be moved from.
    // The table entry builds its key before its value, so c.name is copied before c is moved.
    for (auto c : {playerActivity(context), EmulatedClass{std::string(kContext), {}, {}, {}, {}},
                   toast(), javaString()})
        classes.emplace(c.name, std::move(c));
    return classes;
}

}  // namespace

// The table is not changed after it is built, so returned pointers stay valid until the program
// ends and lookups need no lock.
const EmulatedClass* findEmulatedClass(std::string_view name) {
    // Never destroyed: UI tasks still running at exit may use it.
    static const auto* classes = new ClassTable(buildClasses());
    const auto it = classes->find(name);
    return it == classes->end() ? nullptr : &it->second;
}

// Names the kind held, not its contents; a null reference reads "null", just like nothing.
std::string describe(const BridgeValue& value) {
    struct Describer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int) const { return "int"; }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const BridgeObject& o) const {
            return o.isNull() ? "null" : "object " + std::string(o.className());
        }
        std::string operator()(const BridgeRunnable&) const { return "runnable"; }
    };
    return std::visit(Describer{}, value);
}

}  // namespace bv
