#pragma once
// Internal to the Android bridge stand-in: the emulated platform classes and an object's state.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android_bridge.h"

namespace bv {

struct BridgeInstance {
    std::string className;
    std::map<std::string, BridgeValue, std::less<>> fields;
};

using BridgeArgs = std::vector<BridgeValue>;
// An emulated method or constructor; nullopt when the arguments do not fit it.
using StaticMethod = std::function<std::optional<BridgeValue>(const BridgeArgs&)>;
using Method =
    std::function<std::optional<BridgeValue>(const BridgeObject& self, const BridgeArgs&)>;

struct EmulatedClass {
    std::string name;
    std::map<std::string, BridgeValue, std::less<>> staticFields;
    std::map<std::string, StaticMethod, std::less<>> staticMethods;
    std::map<std::string, Method, std::less<>> methods;
    StaticMethod constructor;  // empty: the game cannot build one
};

// The class named `name`, or nullptr. The classes are built once and never change.
const EmulatedClass* findEmulatedClass(std::string_view name);

// "int", "string", "object java.lang.String", ... for messages.
std::string describe(const BridgeValue& value);

}  // namespace bv
