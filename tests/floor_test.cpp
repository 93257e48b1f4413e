// The floor of extended-precision values gives the bits of std::floor, at the edges of whole
// numbers where the nearest double already is the next whole number, at zero and outside the
// range of the short way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/floor.h"

namespace {

bool sameBits(long double a, long double b) {
    // The 64-bit significand and the sign and exponent: the ten bytes that hold the value.
    return std::memcmp(&a, &b, 10) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST(Floor, SameBitsAsTheLibrary) {
    const long double inf = std::numeric_limits<long double>::infinity();
    std::vector<long double> values = {0.0L, -0.0L, 0.5L, -0.5L, 1, -1, 2.5L, -2.5L, 1e-4000L, -1e-4000L,
                                       0x1p52L, -0x1p52L, 0x1p63L, -0x1p63L, 1e300L, -1e300L, inf, -inf,
                                       std::numeric_limits<long double>::quiet_NaN()};
    // Just below and above whole numbers: below, the nearest double is the whole number itself.
    for (const long double k : {1.0L, 2.0L, 41.0L, -1.0L, -40.0L, 0x1p52L - 1, -0x1p52L + 1, 0x1p51L, 0x1p30L}) {
        values.push_back(std::nextafter(k, -inf));
        values.push_back(std::nextafter(k, inf));
        values.push_back(k - 0.5L);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-70, 70);
    for (int i = 0; i < 20000; ++i) {
        const long double magnitude = std::ldexp(static_cast<long double>(random()) / 0x1p64L, static_cast<int>(exponent(random)));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    int mismatches = 0;
    for (const long double z : values) {
        if (sameBits(floorOf(z), std::floor(z))) continue;
        if (++mismatches <= 5) ADD_FAILURE() << std::hexfloat << z << ": " << floorOf(z) << " for " << std::floor(z);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Floor, WholeNumbersBelowTheEdge) {
    struct Case {
        long double z;
        long long floor;
    };
    const Case cases[] = {
        {std::nextafter(1.0L, 0.0L), 0},
        {std::nextafter(0.0L, -1.0L), -1},
        {-0.625L, -1},
        {std::nextafter(-3.0L, 0.0L), -3},
        {std::nextafter(41.0L, 0.0L), 40},
        {41, 41},
        {0x1p52L - 0.5L, 0x10000000000000LL - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(floorToInteger(c.z), c.floor) << std::hexfloat << c.z;
}

}  // namespace
