// Turning the cam: angle steps and the wrap, the centre about the pole, the reach, the seed
// point, and the frame-rate estimate from the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/cam_pose.h"
#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"

namespace {

struct CamPoseTest : ::testing::Test {
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    void SetUp() override { initState(*s); }
    double turn() const { return 2 * s->piValue; }
};

TEST_F(CamPoseTest, FirstThirteenAnglesWrapOnceAtTheThirteenth) {
    // fps is still 1, so each frame turns the cam by dfi = 30 degrees of 57.29999923706055 per radian.
    for (int frame = 1; frame <= 12; ++frame) {
        advanceAngle(*s);
        EXPECT_NEAR(s->Fi, frame * 0.5235602163951962, 1e-12) << frame;
    }
    EXPECT_LT(s->Fi, turn());
    advanceAngle(*s);
    EXPECT_NEAR(s->Fi, 0.5230975, 1e-7);
}

TEST_F(CamPoseTest, FirstStepIsThirtyOverTheSinglePrecisionDegree) {
    advanceAngle(*s);
    EXPECT_EQ(s->Fi, 0.5235602163951962);
}

TEST_F(CamPoseTest, WholeTurnsAreTakenOffUntilAtMostOneTurnRemains) {
    s->dfi = DEG_PER_RAD;  // a step of 1 / fps radians
    s->fps = 1;
    // Landing exactly on one turn keeps it; exactly on two turns leaves one.
    s->Fi = turn() - 1;
    advanceAngle(*s);
    EXPECT_EQ(s->Fi, turn()) << "one turn exactly is not reduced";

    s->fps = 0.125;  // a step of 8 radians
    s->Fi = 2 * turn() - 8;
    advanceAngle(*s);
    EXPECT_EQ(s->Fi, turn()) << "two turns exactly become one";

    // A step of about a thousand turns (high speed at a very low frame rate): 8192.25 less
    // 1303 turns.
    s->fps = 1.0 / 8192;
    s->Fi = 0.25;
    advanceAngle(*s);
    EXPECT_EQ(s->Fi, 5.259544770519842);

    // Steps far beyond what any frame rate gives still end at once, at the exact remainder of
    // the step (dfi / 57.29999923706055 rounded to double) by 6.28318530716.
    struct Case {
        double dfi, Fi;
    };
    for (const Case& c : {Case{1e12, 5.407231394370321}, Case{1e17, 4.513869159908829}, Case{1e300, 6.051993091393314}}) {
        s->fps = 1;
        s->Fi = 0;
        s->dfi = c.dfi;
        advanceAngle(*s);
        EXPECT_EQ(s->Fi, c.Fi) << c.dfi;
    }
}

TEST_F(CamPoseTest, CentreTurnsAboutThePole) {
    // With the initial values P and C coincide: the centre stays where it is.
    for (double fi : {0.0, 0.5235602163951962, 3.0, 6.2}) {
        s->Fi = fi;
        rotateCentre(*s);
        EXPECT_EQ(s->Xc, s->AlphaC) << fi;
        EXPECT_EQ(s->Yc, s->BettaC) << fi;
    }
    updateReach(*s);
    EXPECT_EQ(s->maxSemiAxis, 2);
    EXPECT_EQ(s->reach, 2);

    // C one unit right of P turns counter-clockwise; AlphaC and BettaC keep the position at Fi = 0.
    s->AlphaC = 3;
    s->Fi = s->piValue / 2;
    rotateCentre(*s);
    EXPECT_NEAR(s->Xc, 2, 1e-10);  // piValue is not quite pi
    EXPECT_NEAR(s->Yc, 3, 1e-10);
    EXPECT_EQ(s->AlphaC, 3);
    updateReach(*s);
    EXPECT_EQ(s->reach, 3);
}

// The centre offset in y turns with it: at a quarter turn an offset straight up lies to the
// left of the pole, at a half turn below it.
TEST_F(CamPoseTest, CentreOffsetInYTurnsCounterClockwiseWithTheOffsetInX) {
    struct Case {
        double AlphaC, BettaC, Fi, Xc, Yc;
    };
    const Case cases[] = {
        {2, 3, 3.14159265358 / 2, 1, 2},
        {2, 3, 3.14159265358, 2, 1},
        // 2 + cos 0.5 − 0.5·sin 0.5 and 2 + sin 0.5 + 0.5·cos 0.5
        {3, 2.5, 0.5, 2.6378697925882713, 2.9182168195493894},
        // 2 − 1.5·cos 2 + 0.7·sin 2 and 2 − 1.5·sin 2 − 0.7·cos 2
        {0.5, 1.3, 2, 3.260728453598691, 0.9273566453444773},
    };
    for (const Case& c : cases) {
        s->AlphaC = c.AlphaC;
        s->BettaC = c.BettaC;
        s->Fi = c.Fi;
        rotateCentre(*s);
        EXPECT_NEAR(s->Xc, c.Xc, 1e-10) << c.AlphaC << ", " << c.BettaC << " at " << c.Fi;
        EXPECT_NEAR(s->Yc, c.Yc, 1e-10) << c.AlphaC << ", " << c.BettaC << " at " << c.Fi;
        EXPECT_EQ(s->BettaC, c.BettaC);
    }
}

TEST_F(CamPoseTest, MaxSemiAxisIsTheLarger) {
    struct Case {
        double M, N, expected;
    };
    for (const Case& c : {Case{2, 2, 2}, Case{3, 2, 3}, Case{2, 3, 3}, Case{-1, -2, -1}}) {
        s->M = c.M;
        s->N = c.N;
        updateReach(*s);
        EXPECT_EQ(s->maxSemiAxis, c.expected) << c.M << " " << c.N;
    }
    s->M = 0.0;  // equal semi-axes give N: the sign of a zero shows which one was taken
    s->N = -0.0;
    updateReach(*s);
    EXPECT_TRUE(std::signbit(s->maxSemiAxis));
}

TEST_F(CamPoseTest, EllipseSeedIsThePointWhereTheLastScanStopped) {
    s->M = 3;
    s->N = 1;
    advanceAngle(*s);
    rotateCentre(*s);
    placeSeedPoint(*s);  // before the first search t is 0: the end of the first semi-axis
    EXPECT_NEAR(s->Xe, s->Xc + 3 * std::cos(s->Fi), 1e-15);
    EXPECT_NEAR(s->Ye, s->Yc + 3 * std::sin(s->Fi), 1e-15);
    EXPECT_EQ(s->Yk, s->Ye);

    s->t = -3.2584073464102069;  // where a scan leaves it
    placeSeedPoint(*s);
    const double t = s->t, c = std::cos(s->Fi), sn = std::sin(s->Fi);
    EXPECT_NEAR(s->Xe, s->Xc + 3 * std::cos(t) * c - 1 * std::sin(t) * sn, 1e-15);
    EXPECT_NEAR(s->Ye, s->Yc + 3 * std::cos(t) * sn + 1 * std::sin(t) * c, 1e-15);
    EXPECT_EQ(s->Yk, s->Ye);
}

TEST_F(CamPoseTest, TrochoidSeedIsAlwaysAtParameterPiAndLeavesYk) {
    s->profile = trochoid;
    s->t = 1.25;  // not used by the trochoid
    s->Yk = 123;
    rotateCentre(*s);
    placeSeedPoint(*s);
    EXPECT_NEAR(s->Xe, s->Xc - 1.5, 1e-10);
    EXPECT_NEAR(s->Ye, s->Yc, 1e-10);
    EXPECT_EQ(s->Yk, 123);
}

// The clock of the headless host advances by pollTime at every key poll.
struct CamPoseClockTest : CamPoseTest {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    HostContext host;
    void SetUp() override {
        CamPoseTest::SetUp();
        d->runningFrame = 1;
        d->host = &host;
    }
    void timedFrame() {
        markFrameStart(*s, clockSeconds(*d));
        readKey(*d);
        calibrateFps(*s, clockSeconds(*d));
    }
};

TEST_F(CamPoseClockTest, TwentyFramesOf25MillisecondsGiveFortyFramesPerSecond) {
    host.pollTime = 0.025;
    for (int frame = 1; frame <= 19; ++frame) timedFrame();
    EXPECT_EQ(s->fps, 1);
    EXPECT_EQ(s->frameCount, 19);
    timedFrame();
    EXPECT_EQ(s->fps, 40);
    EXPECT_EQ(s->frameCount, 0);
    EXPECT_EQ(s->frameTimeSum, 0);

    s->Fi = 0;
    advanceAngle(*s);
    EXPECT_NEAR(s->Fi, 0.0130890, 1e-7);
}

TEST_F(CamPoseClockTest, NoTimeOrTimeBackwardsKeepsTheRate) {
    // All frames within one clock tick, and a calibration across midnight.
    for (double sum : {0.0, -86399.5}) {
        s->fps = 37;
        s->frameCount = 19;
        s->frameTimeSum = sum;
        host.pollTime = 0;
        timedFrame();
        EXPECT_EQ(s->fps, 37) << sum;
        EXPECT_EQ(s->frameCount, 0) << sum;
        EXPECT_EQ(s->frameTimeSum, 0) << sum;
    }
}

}  // namespace
