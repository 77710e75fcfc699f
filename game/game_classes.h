#pragma once
namespace bv {
// Registers every game component class with the class registry, so scene files can name them.
void registerGameClasses();
}  // namespace bv
