// The browser's numbers in the CSV tables: the text found with printf is the one std::to_chars
// gives, for the forms that decide between the fixed and the scientific notation and for many
// values drawn at random over the whole range.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "report/shortest_number.h"

namespace {

std::string byPrintf(double value) {
    char text[SHORTEST_NUMBER_CAPACITY];
    return std::string(text, shortestNumberByPrintf(value, text));
}

std::string byToChars(double value) {
    char text[SHORTEST_NUMBER_CAPACITY];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(ShortestNumber, PrintfGivesWhatToCharsGives) {
    const double cases[] = {0.0, -0.0, 1, -1, 0.1, 1.5, -2.25, 100, 1e5, 123456, 1e15, 1e16, 1.5e17, 1e22,
                            1e-5, 0.0001, 0.00012, 1.2e-7, 3.14159265358979, 2.0 / 3, -1.0 / 3, 57.29999923706055,
                            43200, 86399.999, 1e300, 5e-324, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double value : cases) EXPECT_EQ(byPrintf(value), byToChars(value)) << "value " << byToChars(value);
    std::mt19937_64 random(866);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        ASSERT_EQ(byPrintf(value), byToChars(value)) << "bits " << bits;
        // Numbers of the size the tables hold, with few digits and with many.
        const double plain = std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 80));
        ASSERT_EQ(byPrintf(plain), byToChars(plain));
        const double rounded = std::round(plain * 1000) / 1000;
        ASSERT_EQ(byPrintf(rounded), byToChars(rounded));
    }
}

}  // namespace
