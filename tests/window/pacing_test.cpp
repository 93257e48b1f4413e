// The desktop clock in the program's units: hundredths of a second since midnight. A clock in
// other units turns the cam at another speed (ten times too fast in milliseconds).
#include <gtest/gtest.h>

#include <ctime>

#include "host/sdl/pacing.h"

namespace {

TEST(DesktopClock, HundredthsOfASecondSinceMidnight) {
    const struct {
        int hour, minute, second;
        long nanoseconds;
        int hundredths;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 0, 9999999, 0},            // under a hundredth
        {0, 0, 0, 10000000, 1},
        {0, 0, 1, 0, 100},
        {0, 1, 0, 0, 6000},
        {1, 0, 0, 0, 360000},
        {12, 34, 56, 789000000, 4529678},
        {23, 59, 59, 999999999, 8639999},  // the last hundredth of the day
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(hundredthsOfDay(local, c.nanoseconds), c.hundredths)
            << c.hour << ":" << c.minute << ":" << c.second << " and " << c.nanoseconds << " ns";
    }
}

}  // namespace
