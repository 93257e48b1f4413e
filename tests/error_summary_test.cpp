// The error summary: the last whole turn across the wrap of the angle, samples without exact values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/replay/error_summary.h"

namespace {

constexpr long double TURN = 2 * 3.14159265358L;

TEST(ErrorSummary, TakesTheSamplesOfTheLastWholeTurn) {
    ErrorSummary summary;
    startSummary(summary, TURN, 0);
    // 1.575 turns in steps of 0.105 turns; the errors are the frame number and multiples of it.
    long double Fi = 0;
    for (long frame = 1; frame <= 15; ++frame) {
        Fi += TURN * 0.105L;
        if (Fi > TURN) Fi -= TURN;
        noteAngle(summary, Fi);
        const long double program[QUANTITY_COUNT] = {0, 0, 0, 0, 0, 0};
        const long double exact[QUANTITY_COUNT] = {1.0L * frame, -1.0L * frame, 0, 0, 0, 2.0L * frame};
        addSample(summary, frame, program, frame == 9 ? nullptr : exact);
    }
    const TurnErrors errors = lastTurnErrors(summary);
    ASSERT_TRUE(errors.whole);
    // The turn ending at frame 15 began after frame 5.
    EXPECT_EQ(errors.firstFrame, 6);
    EXPECT_EQ(errors.lastFrame, 15);
    EXPECT_EQ(errors.samples, 9);
    EXPECT_EQ(errors.withoutExact, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(errors.maxError[1]), 15);
    EXPECT_DOUBLE_EQ(static_cast<double>(errors.meanError[1]), (6 + 7 + 8 + 10 + 11 + 12 + 13 + 14 + 15) / 9.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(errors.maxError[5]), 30);
}

std::string written(const TurnErrors& errors) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "no temporary file";
    writeTurnErrors(file, errors);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// The summary's lines and columns: the quantity left in 8, each error in 12 with 4 decimals.
TEST(ErrorSummary, WritesItsColumns) {
    TurnErrors errors;
    errors.whole = true;
    errors.firstFrame = 781;
    errors.lastFrame = 1499;
    errors.samples = 282;
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        errors.maxError[q] = 0.012345678L * (q + 1);
        errors.meanError[q] = 0.000025L / (q + 1);
    }
    EXPECT_EQ(written(errors), "error summary: last whole turn, frames 781 to 1499, 282 samples\n"
                               "quantity   max |error|  mean |error|\n"
                               "Xk         1.2346e-02   2.5000e-05\n"
                               "Yk         2.4691e-02   1.2500e-05\n"
                               "Xkt        3.7037e-02   8.3333e-06\n"
                               "Ykt        4.9383e-02   6.2500e-06\n"
                               "Xktt       6.1728e-02   5.0000e-06\n"
                               "Yktt       7.4074e-02   4.1667e-06\n");
    errors.withoutExact = 3;
    EXPECT_EQ(written(errors).substr(0, 96),
              "error summary: last whole turn, frames 781 to 1499, 282 samples (3 more without exact values)\n"
              "qu");
    errors.samples = 0;
    EXPECT_EQ(written(errors), "error summary: last whole turn, frames 781 to 1499, 0 samples (3 more without exact values)\n"
                               "quantity   max |error|  mean |error|\n");
}

TEST(ErrorSummary, SaysSoBeforeAWholeTurn) {
    ErrorSummary summary;
    startSummary(summary, TURN, 0);
    noteAngle(summary, 6);
    const long double values[QUANTITY_COUNT] = {};
    addSample(summary, 1, values, values);
    EXPECT_FALSE(lastTurnErrors(summary).whole);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeTurnErrors(file, lastTurnErrors(summary));
    std::rewind(file);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    std::fclose(file);
    EXPECT_NE(std::string(line).find("before the cam had made a whole turn"), std::string::npos);
}

}  // namespace
