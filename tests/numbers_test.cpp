#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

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
