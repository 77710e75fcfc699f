#pragma once
// The hand-over of a chosen level to the gameplay scene, shared by level selection and free mode:
// "levels" and the one-hot traffic keys "level1 cars" ... "level8 cars".
namespace bv {

inline constexpr int kLevelCount = 8;

// Stores "level<i> cars" = 1 when i is the chosen level, else 0. Call once per i from 1 to 8.
void storeLevelCars(int i, int chosen);

}  // namespace bv
