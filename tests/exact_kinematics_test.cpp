// The exact contact point and its motion: closed forms, the derivatives against differences of
// the exact position, and the angles where no exact value exists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/sim_state.h"
#include "core/exact_kinematics.h"

namespace {

constexpr long double PI = 3.141592653589793238462643383279502884L;

CamParameters initialParameters() {
    auto s = std::make_unique<SimState>();
    initState(*s);
    return camParameters(*s);
}

CamParameters withShape(long double M, long double N, bool trochoid) {
    CamParameters p = initialParameters();
    p.M = M;
    p.N = N;
    p.profile = trochoid ? 1 : 0;
    return p;
}

TEST(ExactKinematics, CircleAboutItsCentreStandsStill) {
    const CamParameters p = initialParameters();
    for (int deg = 0; deg < 360; deg += 7) {
        const ExactMotion m = exactMotion(p, deg / DEG_PER_RAD);
        ASSERT_TRUE(m.defined) << deg;
        EXPECT_NEAR(static_cast<double>(m.Xk), 2, 1e-12) << deg;
        EXPECT_NEAR(static_cast<double>(m.Yk), 4, 1e-12) << deg;
        for (long double v : {m.Xkt, m.Ykt, m.Xktt, m.Yktt}) EXPECT_NEAR(static_cast<double>(v), 0, 1e-12) << deg;
    }
}

// A disc of radius 2 about a pole off its centre: its top is the centre raised by the radius,
// so the height is a sinusoid in Fi and K moves with the turned centre.
TEST(ExactKinematics, EccentricCircleFollowsTheTurnedCentre) {
    CamParameters p = initialParameters();
    p.AlphaC = 3.1;
    p.BettaC = 1.4;
    p.dfi = 45;
    const long double dx = p.AlphaC - p.AlphaP, dy = p.BettaC - p.BettaP, w = p.dfi / DEG_PER_RAD;
    for (int deg = 0; deg < 360; deg += 5) {
        const long double F = deg / DEG_PER_RAD, c = std::cos(F), s = std::sin(F);
        const ExactMotion m = exactMotion(p, F);
        ASSERT_TRUE(m.defined) << deg;
        const long double expected[] = {p.AlphaP + dx * c - dy * s, p.BettaP + dx * s + dy * c + 2,
                                        w * (-dx * s - dy * c),     w * (dx * c - dy * s),
                                        w * w * (-dx * c + dy * s), w * w * (-dx * s - dy * c)};
        const long double actual[] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
        for (int q = 0; q < 6; ++q) EXPECT_NEAR(static_cast<double>(actual[q]), static_cast<double>(expected[q]), 1e-9)
                                        << deg << " quantity " << q;
    }
}

// The top of an ellipse turned by Fi lies sqrt(M² sin² Fi + N² cos² Fi) above its centre.
TEST(ExactKinematics, EllipseTopIsFoundToTheTwelfthDecimal) {
    CamParameters p = withShape(3, 1.5, false);
    p.AlphaC = 2.5;
    for (int deg = 0; deg < 360; deg += 11) {
        const long double F = deg / DEG_PER_RAD;
        const ContactByAngle c = exactContactByAngle(p, F);
        ASSERT_TRUE(c.defined) << deg;
        const long double Yc = p.BettaP + (p.AlphaC - p.AlphaP) * std::sin(F);
        const long double top = std::sqrt(9 * std::sin(F) * std::sin(F) + 2.25L * std::cos(F) * std::cos(F));
        EXPECT_NEAR(static_cast<double>(c.Yk - Yc), static_cast<double>(top), 1e-12) << deg;
    }
}

// The derivatives by Fi against central differences of the exact position.
TEST(ExactKinematics, DerivativesMatchDifferencesOfThePosition) {
    struct Case {
        const char* name;
        CamParameters p;
    };
    CamParameters offsetEllipse = withShape(3, 1.5, false);
    offsetEllipse.AlphaP = 1;
    offsetEllipse.BettaP = 1.5;
    CamParameters trochoid3 = withShape(3, 2, true);
    trochoid3.AlphaC = 2.7;
    const Case cases[] = {{"ellipse", offsetEllipse}, {"trochoid M=3", trochoid3}, {"trochoid M=2", withShape(2, 2, true)}};
    const long double h = 1e-5L;
    for (const Case& k : cases)
        for (int deg = 3; deg < 360; deg += 17) {
            const long double F = deg / DEG_PER_RAD;
            const ContactByAngle c = exactContactByAngle(k.p, F), before = exactContactByAngle(k.p, F - h),
                                 after = exactContactByAngle(k.p, F + h);
            if (!c.defined || !before.defined || !after.defined || std::fabs(after.t - before.t) > 0.1L) continue;
            EXPECT_NEAR(static_cast<double>(c.dXk), static_cast<double>((after.Xk - before.Xk) / (2 * h)), 1e-6)
                << k.name << " " << deg;
            EXPECT_NEAR(static_cast<double>(c.dYk), static_cast<double>((after.Yk - before.Yk) / (2 * h)), 1e-6)
                << k.name << " " << deg;
            EXPECT_NEAR(static_cast<double>(c.ddXk),
                        static_cast<double>((after.Xk - 2 * c.Xk + before.Xk) / (h * h)), 1e-4)
                << k.name << " " << deg;
            EXPECT_NEAR(static_cast<double>(c.ddYk),
                        static_cast<double>((after.Yk - 2 * c.Yk + before.Yk) / (h * h)), 1e-4)
                << k.name << " " << deg;
        }
}

TEST(ExactKinematics, NoValueWhereTheTopIsNotUniqueOrNotSmooth) {
    struct Case {
        const char* name;
        CamParameters p;
        long double Fi;
        bool defined;
    };
    const Case cases[] = {
        // N brought from 2 by twenty presses of "-" in steps of 0.1f: a segment.
        {"segment, slanted", withShape(2, -2.98e-8L, false), 0.7L, false},
        {"segment, level", withShape(2, -2.98e-8L, false), 0, false},
        {"point", withShape(0, 0, false), 0.3L, false},
        // M = N = 3: four lobes; at 45 degrees two of them stand equally high.
        {"two equal lobes", withShape(3, 3, true), PI / 4, false},
        {"one lobe higher", withShape(3, 3, true), PI / 4 + 0.01L, true},
        // M = N = 4: five cusps; at 90 degrees the one at t = 0 points straight up.
        {"cusp on top", withShape(4, 4, true), PI / 2, false},
        {"two cusps equally high", withShape(4, 4, true), PI / 2 + PI / 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(exactContactByAngle(c.p, c.Fi).defined, c.defined) << c.name;
}

// The ellipse closes whatever its semi-axes: its profile is the whole period, and its top has an
// exact value at every degree (the scanned arc, a little longer than a turn, is the trochoid's).
TEST(ExactKinematics, EllipseOfSemiAxesNotWholeIsClosed) {
    const CamParameters p = withShape(2.5L, 1.5L, false);
    for (int deg = 0; deg < 360; ++deg) EXPECT_TRUE(exactContactByAngle(p, deg / DEG_PER_RAD).defined) << deg;
}

// With a semi-axis that is not whole the trochoid does not close: the profile is the scanned arc,
// and where its highest point is one of the arc's ends there is no exact value.
TEST(ExactKinematics, OpenTrochoidHasNoValueAtItsEnds) {
    const CamParameters p = withShape(2.5L, 2, true);
    // The scanned arc: from piValue down 127 steps of 0.05000000074505806.
    const long double hi = p.piValue, lo = hi - 127 * static_cast<long double>(static_cast<double>(0.05f));
    int atEnds = 0, inside = 0;
    for (int deg = 0; deg < 360; deg += 2) {
        const long double F = deg / DEG_PER_RAD, s = std::sin(F), c = std::cos(F);
        const auto heightAt = [&](long double t) {
            const long double u = p.M * std::cos(t) + p.M * std::cos(p.M * t) / 4;
            const long double v = p.N * std::sin(t) - p.N * std::sin(p.M * t) / 4;
            return u * s + v * c;
        };
        long double bestT = lo, best = heightAt(lo);
        for (int k = 1; k <= 5000; ++k) {
            const long double t = lo + (hi - lo) * k / 5000;
            const long double y = heightAt(t);
            if (y > best) best = y, bestT = t;
        }
        const bool atEnd = bestT == lo || bestT == hi;
        const ContactByAngle e = exactContactByAngle(p, F);
        EXPECT_EQ(e.defined, !atEnd) << deg;
        if (e.defined) {
            EXPECT_GE(static_cast<double>(heightAt(e.t) - best), -1e-15) << deg;
        }
        (atEnd ? atEnds : inside)++;
    }
    EXPECT_GT(atEnds, 0);
    EXPECT_GT(inside, 0);
}

}  // namespace
