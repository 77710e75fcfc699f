#pragma once
// Level selection's `num`, written from the level: the level manager sets it when level 1
// starts. Level selection defines it, so the level does not include a menu header.
namespace bv {

void setLevelSelectionNum(int value);

}  // namespace bv
