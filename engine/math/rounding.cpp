#include "engine/math/rounding.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace bv {

int roundHalfEvenText(double value, char* out) {
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
    double r = std::nearbyint(value);
    if (r == 0) r = 0;  // no "-0"
    if (!std::isfinite(r)) return std::snprintf(out, 24, "%s", std::isnan(r) ? "NaN" : (r > 0 ? "Infinity" : "-Infinity"));
    // Past 1e21 the digits would not fit in 24 bytes: such a number is written in exponent form.
    if (std::fabs(r) >= 1e21) return std::snprintf(out, 24, "%.16g", r);
    // A whole number a long long holds exactly has the digits "%.0f" writes; the countdown
    // writes one every frame, and printf's float path costs ten times the integer one.
    if (std::fabs(r) < 9e18) {
        const auto written = std::to_chars(out, out + 24, static_cast<long long>(r));
        return static_cast<int>(written.ptr - out);
    }
    return std::snprintf(out, 24, "%.0f", r);
}

std::string roundHalfEvenText(double value) {
    char buf[24];
    int n = roundHalfEvenText(value, buf);
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace bv
