// The error summary: the last whole turn across the wrap of the angle, samples without exact values,
// a long run's record kept to one turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "report/error_summary.h"
#include "report/peaks.h"

namespace {

constexpr long double TURN = 2 * 3.14159265358L;
// The frames of the start-up (1 to 20) are left out of the record: these runs begin after them.
constexpr long AFTER = 20;

FrameComparison sampleWithExact(long double Xk, long double Yk, long double Yktt, bool exact) {
    FrameComparison f;
    f.sample = true;
    f.exact = exact;
    f.exactValue[0] = Xk;
    f.exactValue[1] = Yk;
    f.exactValue[5] = Yktt;
    return f;
}

TEST(ErrorSummary, TakesTheSamplesOfTheLastWholeTurn) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    // 1.575 turns in steps of 0.105 turns, a frame between samples; the errors are the frame
    // number and multiples of it.
    double Fi = 0;
    for (long frame = 1; frame <= 15; ++frame) {
        Fi += static_cast<double>(TURN * 0.105L);
        if (Fi > static_cast<double>(TURN)) Fi -= static_cast<double>(TURN);
        recordFrame(record, AFTER + frame, Fi, sampleWithExact(frame, -frame, 2.0L * frame, frame != 9));
        FrameComparison between = sampleWithExact(1000, 1000, 1000, true);
        between.sample = false;
        recordFrame(record, AFTER + frame, Fi, between);
    }
    const TurnErrors errors = lastTurnErrors(record);
    ASSERT_TRUE(errors.whole);
    // The turn ending at the 15th frame began after the 5th.
    EXPECT_EQ(errors.firstFrame, AFTER + 6);
    EXPECT_EQ(errors.lastFrame, AFTER + 15);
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

// A whole turn whose samples all lack exact values has no errors to average: none, not NaN.
TEST(ErrorSummary, ATurnWithoutExactValuesAveragesNothing) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    for (long frame = 1; frame <= 5; ++frame)
        recordFrame(record, AFTER + frame, static_cast<double>(TURN * (frame % 4) / 4), sampleWithExact(0, 0, 0, false));
    const TurnErrors errors = lastTurnErrors(record);
    ASSERT_TRUE(errors.whole);
    EXPECT_EQ(errors.samples, 0);
    EXPECT_EQ(errors.withoutExact, 4);
    for (int q = 0; q < QUANTITY_COUNT; ++q) EXPECT_EQ(static_cast<double>(errors.meanError[q]), 0) << QUANTITY_NAMES[q];
}

TEST(ErrorSummary, SaysSoBeforeAWholeTurn) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    recordFrame(record, AFTER + 1, 6, sampleWithExact(0, 0, 0, true));
    EXPECT_FALSE(lastTurnErrors(record).whole);
    EXPECT_EQ(written(lastTurnErrors(record)), "error summary: the run ended before the cam had made a whole turn\n");
    EXPECT_EQ(lastTurnExactTable(record), "");
}

// The start-up turns the cam by a third of a turn a frame at the assumed frame rate: its frames
// make no turn of the record, nor any part of one.
TEST(ErrorSummary, LeavesOutTheStartUp) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    double Fi = 0;
    const auto turnBy = [&](long double share) {
        Fi += static_cast<double>(TURN * share);
        if (Fi > static_cast<double>(TURN)) Fi -= static_cast<double>(TURN);
    };
    for (long frame = 1; frame <= 20; ++frame) {
        turnBy(1.0L / 3);
        recordFrame(record, frame, Fi, sampleWithExact(100, 100, 100, true));
    }
    // The two samples after it take its velocities in their accelerations: the start-up lasts until
    // the third, at frame 26.
    for (long frame = 21; frame <= 33; ++frame) {
        turnBy(0.1L);
        FrameComparison f = sampleWithExact(0, 0, 0, true);
        f.sample = frame % 2 == 0;
        if (frame < 26) f.program[5] = 100;
        recordFrame(record, frame, Fi, f);
    }
    EXPECT_EQ(written(lastTurnErrors(record)), "error summary: the run ended before the cam had made a whole turn after the "
                                               "start-up (frames 1 to 25, whose estimates go back to the frame rate assumed "
                                               "before it is measured)\n");
    // Eleven tenths of a turn from frame 26 on: the last whole turn is that of frames 27 to 36.
    for (long frame = 34; frame <= 36; ++frame) {
        turnBy(0.1L);
        FrameComparison f = sampleWithExact(0, 0, 0, true);
        f.sample = frame % 2 == 0;
        recordFrame(record, frame, Fi, f);
    }
    const TurnErrors errors = lastTurnErrors(record);
    ASSERT_TRUE(errors.whole);
    EXPECT_EQ(errors.firstFrame, 28);
    EXPECT_EQ(errors.samples, 5);
    EXPECT_EQ(static_cast<double>(errors.maxError[5]), 0);
}

// A jump of the contact reaches the sample after it and the two after that (whose accelerations
// take velocities two samples apart): they are counted apart, and their errors left out.
TEST(ErrorSummary, CountsTheSamplesAtTheContactsJumpsApart) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    double Fi = 0;
    for (long frame = 1; frame <= 21; ++frame) {
        Fi += static_cast<double>(TURN / 20);
        // A sample every other frame; the contact jumps in frame 7, between two samples.
        FrameComparison f = sampleWithExact(0, 0, 0, true);
        f.sample = frame % 2 == 0;
        f.jumped = frame == 7;
        if (frame >= 8 && frame <= 12) f.program[0] = 50;
        if (Fi > static_cast<double>(TURN)) Fi -= static_cast<double>(TURN);
        recordFrame(record, AFTER + frame, Fi, f);
    }
    const TurnErrors errors = lastTurnErrors(record);
    ASSERT_TRUE(errors.whole);
    EXPECT_EQ(errors.samples, 7);
    EXPECT_EQ(errors.atJumps, 3);
    EXPECT_EQ(static_cast<double>(errors.maxError[0]), 0);
    EXPECT_EQ(written(errors).substr(0, 141), "error summary: last whole turn, frames 22 to 40, 7 samples (3 more where the contact jumps "
                                              "from one point of the profile to another)\nquantity");
}

// The star's contact jumps from the tip on top when the cam turns on past the tie of two tips; a
// change of the cam between two frames is no jump, however far the contact moves.
TEST(ErrorSummary, TheContactJumpsOnlyOnTheSameCam) {
    auto s = std::make_unique<SimState>();
    initState(*s);
    s->profile = 1;
    s->M = 4;
    s->N = 4;
    ExactComparison c;
    startComparison(c, *s);
    const auto frame = [&](long n, double Fi) {
        s->Fi = Fi;
        const bool jumped = compareFrame(c, n, *s).jumped;
        endComparedFrame(c, *s);
        return jumped;
    };
    // The tip at t = 0 on top at 90 degrees; at 90 + 36 degrees it ties with the next.
    const double top = static_cast<double>(TURN / 4), tie = static_cast<double>(TURN / 4 + TURN / 10);
    EXPECT_FALSE(frame(1, top));
    EXPECT_FALSE(frame(2, tie - 0.1));
    EXPECT_TRUE(frame(3, tie + 0.1));
    // M = -4: three inward cusps, the top far from the tip the contact was on.
    s->M = -4;
    endComparedFrame(c, *s);
    EXPECT_FALSE(frame(4, tie + 0.11));
}

// A long run keeps about one turn: the frames before the last whole turn are let go.
TEST(ErrorSummary, KeepsOnlyTheLastWholeTurn) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    double Fi = 0;
    for (long frame = 1; frame <= 1000; ++frame) {
        Fi += static_cast<double>(TURN / 10);
        if (Fi >= static_cast<double>(TURN)) Fi -= static_cast<double>(TURN);
        recordFrame(record, frame, Fi, sampleWithExact(0, 0, 0, true));
    }
    ASSERT_EQ(record.frames.size(), 10u);
    EXPECT_EQ(record.frames.front().frame, 991);
    const std::string table = lastTurnExactTable(record);
    EXPECT_EQ(table.substr(0, 29), "frame,Fi,Fi_degrees,Xk,Xk_exa");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 11);
    EXPECT_EQ(table.substr(table.find('\n') + 1, 4), "991,");
}

// The peaks of a turn in steps of 90 degrees: Yk estimated 3, 3, 2, 1 (the first of two equal
// values keeps the peak), exact 2.5, missing (-7 is not counted), 0.25, 1.5.
TEST(Peaks, NamesTheExtremesAndTheirDegrees) {
    TurnRecord record;
    startRecord(record, TURN, 0);
    const std::string header = "quantity,estimated_max,estimated_max_degree,estimated_min,estimated_min_degree,"
                               "exact_max,exact_max_degree,exact_min,exact_min_degree\n";
    EXPECT_EQ(peaksTable(lastTurnPeaks(record)), header);
    const long double estimated[] = {1, 3, 3, 2}, exact[] = {1.5, 2.5, -7, 0.25};
    for (int i = 0; i < 5; ++i) {
        FrameComparison f = sampleWithExact(0, exact[i % 4], 0, i != 2);
        f.program[1] = estimated[i % 4];
        recordFrame(record, AFTER + i + 1, static_cast<double>(TURN * ((i + 1) % 4) / 4), f);
    }
    const std::string table = peaksTable(lastTurnPeaks(record));
    ASSERT_EQ(table.substr(0, header.size()), header);
    // Frames 2 … 5 make the last whole turn, at 180, 270, 0 and 90 degrees (57.3 × the angle, cut off).
    const std::size_t yk = table.find("\nYk,") + 1;
    EXPECT_EQ(table.substr(yk, table.find('\n', yk) - yk), "Yk,3,180,1,90,2.5,180,0.25,0") << table;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 7);

    // A turn without exact values leaves their columns empty; the record starts again empty.
    startRecord(record, TURN, 0);
    EXPECT_EQ(peaksTable(lastTurnPeaks(record)), header);
    for (int i = 0; i < 5; ++i)
        recordFrame(record, AFTER + i + 1, static_cast<double>(TURN * ((i + 1) % 4) / 4), sampleWithExact(0, 0, 0, false));
    const std::string without = peaksTable(lastTurnPeaks(record));
    EXPECT_EQ(without.substr(header.size(), without.find('\n', header.size()) - header.size()), "Xk,0,180,0,180,,,,");
}

}  // namespace
