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

    // A step of about a thousand turns (high speed at a very low frame rate).
    s->fps = 1.0 / 8192;
    s->Fi = 0.25;
    advanceAngle(*s);
    EXPECT_GT(s->Fi, 0);
    EXPECT_LE(s->Fi, turn());
    EXPECT_NEAR(s->Fi, std::fmod(0.25 + 8192.0, turn()), 1e-8);

    // Steps far beyond what any frame rate gives still end at once, at the exact remainder.
    for (double dfi : {1e12, 1e17, 1e300}) {
        s->fps = 1;
        s->Fi = 0;
        s->dfi = dfi;
        const double stepped = dfi / (static_cast<long double>(1) * DEG_PER_RAD);
        advanceAngle(*s);
        EXPECT_EQ(s->Fi, static_cast<double>(std::fmod(static_cast<long double>(stepped), 2 * static_cast<long double>(s->piValue))))
            << dfi;
        EXPECT_LE(s->Fi, turn()) << dfi;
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
    const CamPointXY p = camPoint(*s, ellipse, s->t);
    EXPECT_NEAR(s->Xe, static_cast<double>(p.x), 1e-15);
    EXPECT_NEAR(s->Ye, static_cast<double>(p.y), 1e-15);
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

// Profile points keep the sine and cosine of arguments already seen. Arguments that share most
// of their bits (the sign, the exponent, or the bits beyond double precision) must not share
// a result, whether asked first or again.
TEST_F(CamPoseTest, ProfilePointsOfNearlyEqualArgumentsKeepTheirOwnTrigonometry) {
    s->M = 3;
    s->N = 2;
    s->Xc = s->Yc = 0;  // Fi = 0: the point is the profile itself, (M cos t, N sin t)
    const long double t = 2.5L;
    const long double arguments[] = {t, -t, 2 * t, t / 2, std::nextafter(t, 4.0L), std::nextafter(t, 0.0L),
                                     static_cast<long double>(static_cast<double>(t) + 1e-12)};
    for (int pass = 0; pass < 2; ++pass) {
        for (const long double a : arguments) {
            const CamPointXY p = camPoint(*s, ellipse, a);
            EXPECT_EQ(p.x, 3 * std::cos(a)) << static_cast<double>(a) << " pass " << pass;
            EXPECT_EQ(p.y, 2 * std::sin(a)) << static_cast<double>(a) << " pass " << pass;
        }
    }
}

// The clock of the headless host advances by pollTime at every key poll.
struct CamPoseClockTest : CamPoseTest {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    HostContext host;
    void SetUp() override {
        CamPoseTest::SetUp();
        host.inFrame = true;
        d->host = &host;
    }
    void timedFrame() {
        markFrameStart(*s, clockSeconds(*d));
        readKey(*d);
        calibrateFps(*s, clockSeconds(*d));
    }
};

TEST_F(CamPoseClockTest, TwentyFramesOfHalfASecondGiveFortyFramesPerSecond) {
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
