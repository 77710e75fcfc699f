// The countdown's number text: the nearest whole number, halves to the even neighbour, no
// decimals and never "-0"; both forms agree, and no value writes past the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/rounding.h"

namespace bv {
namespace {

struct RoundCase {
    double value;
    const char* text;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, WritesTheNearestWholeNumberWithHalvesToEven) {
    EXPECT_EQ(roundHalfEvenText(GetParam().value), GetParam().text) << GetParam().value;
    char buf[24];
    int n = roundHalfEvenText(GetParam().value, buf);
    ASSERT_GT(n, 0);
    ASSERT_LT(n, 24);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    , Rounding,
    ::testing::Values(RoundCase{159.5, "160"}, RoundCase{158.5, "158"}, RoundCase{0.5, "0"},
                      RoundCase{-1.5, "-2"}, RoundCase{1.5, "2"}, RoundCase{2.5, "2"},
                      RoundCase{-2.5, "-2"}, RoundCase{-0.5, "0"}, RoundCase{-0.4, "0"},
                      RoundCase{-0.0, "0"}, RoundCase{159.49, "159"}, RoundCase{158.51, "159"},
                      RoundCase{250, "250"}, RoundCase{29.999, "30"}, RoundCase{-3.2, "-3"},
                      RoundCase{10.5, "10"},
                      RoundCase{2147483647.5, "2147483648"},
                      RoundCase{-1e20, "-100000000000000000000"},
                      // Either side of where the integer writer hands over to printf's.
                      RoundCase{-8999999999999998976.0, "-8999999999999998976"},
                      RoundCase{9.5e18, "9500000000000000000"},
                      // Too long to write out: the number in exponent form, still whole text.
                      RoundCase{1e30, "1e+30"}, RoundCase{-1.5e300, "-1.5e+300"},
                      RoundCase{-std::numeric_limits<double>::max(), "-1.797693134862316e+308"},
                      RoundCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      RoundCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      RoundCase{std::nan(""), "NaN"}));

}  // namespace
}  // namespace bv
