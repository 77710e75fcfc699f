#pragma once
namespace bv {
// Registers the engine's own component classes (UI, audio, animation, render, physics) with the
// class registry, so scene files can name them.
void registerEngineClasses();
}  // namespace bv
