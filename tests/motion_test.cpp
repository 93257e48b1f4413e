// Motion estimates: samples once per degree, the warm-up before accelerations, rounding, and
// the history by whole degree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/motion.h"
#include "core/sim_state.h"

namespace {

struct MotionTest : ::testing::Test {
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    void SetUp() override { initState(*s); }
    void fillHistory(double value) {
        for (double* table : {s->histXkt, s->histYkt, s->histXktt, s->histYktt, s->histXk, s->histYk})
            for (int i = 0; i < HISTORY_SIZE; ++i) table[i] = value;
    }
    // Whether entry i of every table holds value.
    bool entryIs(int i, double value) const {
        for (const double* table : {s->histXkt, s->histYkt, s->histXktt, s->histYktt, s->histXk, s->histYk})
            if (table[i] != value) return false;
        return true;
    }
};

TEST(MotionRounding, HalvesGoTowardsPlusInfinity) {
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    for (const Case& c : {Case{0.125, 2, 0.13}, Case{-0.125, 2, -0.12}, Case{-1.25, 1, -1.2},
                          Case{1.23456789, 4, 1.2346}, Case{-1.23456789, 4, -1.2346}, Case{0.04999, 1, 0.0},
                          Case{-2, 1, -2}}) {
        EXPECT_EQ(roundHalfUp(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
    }
}

TEST_F(MotionTest, FirstSampleMeasuresFromTheOrigin) {
    // At start-up fps is 1, so dfi / fps = 30 degrees: every frame is a sample.
    s->Xk = 2.04;
    s->Yk = 3.996;
    updateMotion(*s);
    EXPECT_EQ(s->sampleCount, 1);
    EXPECT_DOUBLE_EQ(s->Xkt, 61.2);  // Xk · dfi, since the previous position is 0
    EXPECT_DOUBLE_EQ(s->Ykt, 119.88);
    EXPECT_DOUBLE_EQ(s->XktMean, 30.6);
    EXPECT_EQ(s->XkPrev, 2.04);  // the positions before the rounding
    EXPECT_EQ(s->YkPrev, 3.996);
    EXPECT_EQ(s->Xk, 2.0);
    EXPECT_EQ(s->Yk, 4.0);
    EXPECT_EQ(s->Xktt, 0);
    EXPECT_EQ(s->degAccum, 0);
}

TEST_F(MotionTest, AccelerationsStartAtTheFourthSample) {
    // dfi 1: one second per degree. K at 1, 3, 6, 10, 15, 21 gives velocities 1 … 6.
    s->dfi = 1;
    struct Sample {
        double Xk, Xktt;
    };
    const Sample samples[] = {{1, 0}, {3, 0}, {6, 0},
                              {10, 0.77},   // the mean 1/16 + 2/8 + 3/4 + 4/2, over 4
                              {15, 0.36},   // ((4 + 5)/2 − 3.0625) / 4
                              {21, 0.25}};  // (6 − 4) / 8
    for (const Sample& sample : samples) {
        s->Xk = sample.Xk;
        updateMotion(*s);
        EXPECT_EQ(s->Xktt, sample.Xktt) << sample.Xk;
    }
    EXPECT_EQ(s->Xkt, 6);
    EXPECT_EQ(s->XktMean, 6);
    EXPECT_EQ(s->XktMeanPrev, 5.5);
}

TEST_F(MotionTest, AtPointThreeDegreesPerFrameEveryFourthFrameIsASample) {
    s->fps = 100;
    for (int f = 1; f <= 12; ++f) {
        s->Xk = 1.23456;
        s->Yk = 2.34567;
        updateMotion(*s);
        const bool sample = f % 4 == 0;
        EXPECT_EQ(s->sampleCount, f / 4) << f;
        EXPECT_EQ(s->Xk, sample ? 1.2 : 1.23456) << f;
        EXPECT_EQ(s->Yk, sample ? 2.35 : 2.34567) << f;
        if (!sample) {
            EXPECT_NEAR(s->degAccum, 0.3 * (f % 4), 1e-12) << f;
        }
    }
    EXPECT_EQ(s->degAccum, 0);
}

TEST_F(MotionTest, DegreeIsTheFloorOfTheExtendedProduct) {
    s->Fi = 0.5235602163951962;  // the first frame's angle: 30 − 1.1e-15 degrees
    recordHistory(*s);
    EXPECT_EQ(s->deg, 29);
}

TEST_F(MotionTest, HistoryClearsThreeEntriesAheadAtBothEndsOfTheTurn) {
    s->Xkt = 1;
    s->Ykt = 2;
    s->Xktt = 3;
    s->Yktt = 4;
    s->Xk = 5;
    s->Yk = 6;

    fillHistory(7);
    s->Fi = 2 * s->piValue;
    recordHistory(*s);
    EXPECT_EQ(s->deg, 360);
    EXPECT_EQ(s->histXkt[360], 1);
    EXPECT_EQ(s->histYkt[360], 2);
    EXPECT_EQ(s->histXktt[360], 3);
    EXPECT_EQ(s->histYktt[360], 4);
    EXPECT_EQ(s->histXk[360], 5);
    EXPECT_EQ(s->histYk[360], 6);
    for (int i : {361, 362, 363}) EXPECT_TRUE(entryIs(i, 0)) << i;
    EXPECT_TRUE(entryIs(359, 7));

    fillHistory(7);
    s->Fi = 0.001;
    recordHistory(*s);
    EXPECT_EQ(s->deg, 0);
    EXPECT_EQ(s->histYk[0], 6);
    for (int i : {1, 2, 3}) EXPECT_TRUE(entryIs(i, 0)) << i;
    for (int i = 4; i < HISTORY_SIZE; ++i) EXPECT_TRUE(entryIs(i, 7)) << i;
}

TEST_F(MotionTest, AnAngleBeyondTheTurnNeverWritesOutsideTheTables) {
    s->Xk = 5;
    // 6.3264 is 362.5 degrees: entries 362 and 363 exist, 364 and 365 (the start of the next
    // table in memory) do not. The others give no degree within the tables at all.
    fillHistory(7);
    s->Fi = 6.3264;
    recordHistory(*s);
    EXPECT_EQ(s->deg, 362);
    EXPECT_EQ(s->histXk[362], 5);
    EXPECT_TRUE(entryIs(363, 0));
    for (int i = 0; i < 362; ++i) EXPECT_TRUE(entryIs(i, 7)) << i;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double fi : {7.0, 1e300, -0.1, nan, inf}) {
        fillHistory(7);
        s->Fi = fi;
        recordHistory(*s);
        for (int i = 0; i < HISTORY_SIZE; ++i) EXPECT_TRUE(entryIs(i, 7)) << fi << " entry " << i;
    }
}

}  // namespace
