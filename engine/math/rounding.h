#pragma once
#include <string>

namespace bv {
// A number rounded to the nearest whole number, halves to the even neighbour, written without
// decimals: 159.5 -> "160", 158.5 -> "158", 0.5 -> "0", -1.5 -> "-2", -0.4 -> "0". Beyond 1e21 in
// exponent form ("1e+30"), which fits the buffer below.
std::string roundHalfEvenText(double value);
// Writes into `out` (at least 24 bytes) and returns the length: the allocation-free form.
int roundHalfEvenText(double value, char* out);
}  // namespace bv
