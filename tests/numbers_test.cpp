#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/numbers.h"

namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(Numbers, TwoDecimalFormat) {
    const NumberCase cases[] = {
        {0.5, ".50"},           {0, ".00"},
        {-0.0, ".00"},          {0.004, ".00"},
        {0.005, ".01"},         {0.999, "%1.00"},
        {2, "%2.00"},           {12.345, "%12.35"},
        {99.995, "%100.00"},    {-0.5, "%-.50"},
        {-0.004, "%-.00"},      {1234.5678, "%1234.57"},
        {9999.994, "%9999.99"}, {9999.995, "%.10D+05"},
        {12345.678, "%.12D+05"}, {99999.9, "%.10D+06"},
        {1e10, "%.10D+11"},     {-999.994, "%-999.99"},
        {-999.995, "%%-.10D+04"}, {-1234.5678, "%%-.12D+04"},
        {-54321, "%%-.54D+05"},
        // Halves decided on the 16-digit form, not on the exact double.
        {0.125, ".13"},         {2.675, "%2.68"},
        {1e-300, ".00"},        {5e-324, ".00"},
        // The exponent form rounds half up on the third digit of the two-decimal result, which
        // may itself have been rounded up to a 5; the carry can reach the first digit.
        {12500, "%.13D+05"},    {12499.99, "%.12D+05"},
        {12499.995, "%.13D+05"}, {19500, "%.20D+05"},
        {-99500, "%%-.10D+06"}, {-1250, "%%-.13D+04"},
        // Three exponent digits past 99.
        {1e99, "%.10D+100"},    {-1.7976931348623157e308, "%%-.18D+309"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(formatTwoDecimals(c.value).view(), c.text) << c.value;
}

TEST(Numbers, FreeFormat) {
    const NumberCase cases[] = {
        {30, "30"},
        {-7, "7"},
        {0.5, ".5"},
        {123.25, "123.25"},
        {0.000123, ".000123"},
        {1e15, "1000000000000000"},
        {1e16, "1D+16"},
        {1.5e-17, "1.5D-17"},
        {0.1, ".1"},                   // 0.1000000000000000055…: sixteen digits end in zeros
        {static_cast<double>(0.1f), ".1000000014901161"},
        {0.3 - 0.1, ".2"},             // 0.19999999999999998…: rounds up to .2
        {9999999999999999.0, "1D+16"},  // the double is 10^16
        {1e100, "1D+100"},
        {5e-324, "4.940656458412465D-324"},
        {1.7976931348623157e308, "1.797693134862316D+308"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(freeFormat(c.value).view(), c.text) << c.value;
}

// The digits in 16 places, rounded half up, from the exact decimal expansion that the C library
// prints (a double has at most 767 significant digits).
std::string expectedDigits(double v, int& point) {
    static char text[900];
    std::snprintf(text, sizeof text, "%.780e", std::fabs(v));
    std::string digits = std::string(1, text[0]) + std::string(text + 2, 15);
    const char seventeenth = text[17];
    point = std::atoi(std::strchr(text, 'e') + 1) + 1;
    if (seventeenth >= '5') {
        int i = 15;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits = "1" + digits.substr(0, 15);
            ++point;
        }
    }
    while (digits.back() == '0') digits.pop_back();
    return digits;
}

// The digits of the free format's text without its zeros in front and behind, and the point:
// the text shows 0.d1…dn × 10^point.
std::string shownDigits(std::string_view text, int& point) {
    int exponent = 0;
    const std::size_t d = text.find('D');
    if (d != std::string_view::npos) {
        exponent = std::atoi(std::string(text.substr(d + 1)).c_str());
        text = text.substr(0, d);
    }
    std::string digits;
    int beforePoint = -1;
    for (const char c : text) {
        if (c == '.')
            beforePoint = static_cast<int>(digits.size());
        else
            digits += c;
    }
    if (beforePoint < 0) beforePoint = static_cast<int>(digits.size());
    const std::size_t first = digits.find_first_not_of('0');
    digits = digits.substr(first, digits.find_last_not_of('0') - first + 1);
    point = beforePoint - static_cast<int>(first) + exponent;
    return digits;
}

// Most values take a path through 128-bit integers, the rest (below about 10^-6, above 10^38,
// subnormals) the exact integer of the double: both across the range, at the edges of the
// short path, at halves and where rounding carries into a new digit.
TEST(Numbers, FreeFormatShowsTheSixteenDigitsOfTheExactExpansion) {
    std::vector<double> values = {1e-6, 9.999999999999999e-7, 1.0000000000000002e-6, 0x1p-20, 0x1p-21,
                                  0x1p74, 0x1p75, 0x1.fffffffffffffp127, 1e38, 1e39, 0x1p52, 0x1p53,
                                  9007199254740993.0, 99999999999999995.0, 0.99999999999999995, 2.675,
                                  0.125, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                                  123456789012345678.0, 9.9999999999999995e-5};
    std::mt19937_64 random(16);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFu;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && v != 0) values.push_back(v);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 160) - 100));
        values.push_back(static_cast<double>(random() % 100000) / 100);
    }
    int mismatches = 0;
    for (const double v : values) {
        if (v == 0) continue;
        int point = 0;
        const std::string expected = expectedDigits(v, point);
        const NumberText text = freeFormat(v);
        int shownPoint = 0;
        const std::string shown = shownDigits(text.view(), shownPoint);
        if (shown != expected || shownPoint != point) {
            if (++mismatches <= 5)
                ADD_FAILURE() << std::hexfloat << v << ": " << text.view() << ", not the digits " << expected
                              << " with the point at " << point;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Numbers, NotFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(freeFormat(inf).view(), "%INF");
    EXPECT_EQ(freeFormat(nan).view(), "%NAN");
    EXPECT_EQ(formatTwoDecimals(inf).view(), "%INF");
    EXPECT_EQ(formatTwoDecimals(-inf).view(), "%-INF");
    EXPECT_EQ(formatTwoDecimals(nan).view(), "%NAN");
}

class NumberPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        d = std::make_unique<Display>();
        setTextRows(*d, 80, 43);
        setScreenPages(*d, 0, 0);
    }

    std::string row(int r, int from, int to) const {
        std::string text;
        for (int c = from; c <= to; ++c) text += static_cast<char>(cellCharacter(*d, 0, r, c));
        return text;
    }

    std::unique_ptr<Display> d;
};

TEST_F(NumberPrinting, NumberHasSignAndTrailingSpace) {
    locate(*d, 5, 10);
    printNumber(*d, 30, false);
    EXPECT_EQ(row(5, 10, 13), " 30 ");
    EXPECT_EQ(d->screen.cursorCol, 14);
    printNumber(*d, -7, false);
    EXPECT_EQ(row(5, 14, 16), "-7 ");
    printNumber(*d, 0, false);
    printNumber(*d, -0.0, true);
    EXPECT_EQ(row(5, 17, 22), " 0  0 ");
    EXPECT_EQ(d->screen.cursorRow, 6);
    EXPECT_EQ(d->screen.cursorCol, 1);
}

TEST_F(NumberPrinting, NumberMovesWholeToTheNextRowWhenItDoesNotFit) {
    locate(*d, 5, 78);
    printNumber(*d, 123, false);  // " 123 " needs five columns, three are left
    EXPECT_EQ(row(6, 1, 5), " 123 ");
    EXPECT_EQ(cellCharacter(*d, 0, 5, 78), 0);
}

TEST_F(NumberPrinting, FormattedValueIsSplitAtTheRowEndAndEndsTheLine) {
    locate(*d, 7, 78);
    printFormatted(*d, ".##", 2.0, true);  // "%2.00": three characters fit, two go on
    EXPECT_EQ(row(7, 78, 80), "%2.");
    EXPECT_EQ(row(8, 1, 2), "00");
    EXPECT_EQ(d->screen.cursorRow, 9);
    EXPECT_EQ(d->screen.cursorCol, 1);
    printFormatted(*d, ".##", -0.004, false);
    EXPECT_EQ(row(9, 1, 5), "%-.00");
    EXPECT_EQ(d->screen.cursorCol, 6);
}

TEST(NumberErrors, OtherFormatStopsTheProgram) {
    auto d = std::make_unique<Display>();
    EXPECT_EXIT(printFormatted(*d, "##.##", 1.0, false), ::testing::ExitedWithCode(70), "printFormatted");
}

}  // namespace
