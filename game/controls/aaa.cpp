/*
 * Turns the scene's start into a delayed scene request through the bound name "Up".
 */
#include "game/controls/aaa.h"

#include "engine/core/engine.h"

namespace bv {

void AAA::bind(Binding<AAA>& b) { b.op("Up", &AAA::Up); }

void AAA::start() { invoke("Up", kDelay); }

void AAA::Up() { engine().requestScene(kNextScene); }

}  // namespace bv
