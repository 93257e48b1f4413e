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

TEST(ExactKinematics, NoValueWhereTheTopIsNotUnique) {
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
        // M = N = 4: five cusps; at 90 degrees the one at t = 0 points straight up, and the rocker
        // rests on it.
        {"cusp on top", withShape(4, 4, true), PI / 2, true},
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

// An independent model of a trochoid's contact: the highest of many points of the profile,
// narrowed by a ternary search, turned by Fi about the pole; its motion by central differences of
// the position.
struct Model {
    CamParameters p;  // a trochoid's

    long double u(long double t) const { return p.M * std::cos(t) + p.M * std::cos(p.M * t) / 4; }
    long double v(long double t) const { return p.N * std::sin(t) - p.N * std::sin(p.M * t) / 4; }
    long double height(long double t, long double F) const { return u(t) * std::sin(F) + v(t) * std::cos(F); }

    long double top(long double F) const {
        constexpr int n = 1 << 10;
        long double best = -PI;
        for (int k = 0; k < n; ++k) {
            const long double t = -PI + 2 * PI * k / n;
            if (height(t, F) > height(best, F)) best = t;
        }
        long double a = best - 2 * PI / n, b = best + 2 * PI / n;
        for (int i = 0; i < 100; ++i) {
            const long double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            (height(m1, F) < height(m2, F) ? a : b) = height(m1, F) < height(m2, F) ? m1 : m2;
        }
        return (a + b) / 2;
    }
    // K at Fi: the profile point measured from the pole, turned.
    void contact(long double F, long double& x, long double& y, long double& t) const {
        t = top(F);
        const long double U = p.AlphaC - p.AlphaP + u(t), V = p.BettaC - p.BettaP + v(t);
        x = p.AlphaP + U * std::cos(F) - V * std::sin(F);
        y = p.BettaP + U * std::sin(F) + V * std::cos(F);
    }
};

CamParameters star(long double M, long double N, long double AlphaP, long double BettaP, long double AlphaC,
                   long double BettaC, long double dfi) {
    CamParameters p = withShape(M, N, true);
    p.AlphaP = AlphaP, p.BettaP = BettaP, p.AlphaC = AlphaC, p.BettaC = BettaC, p.dfi = dfi;
    return p;
}

// The stars: trochoids with M = 4, whose profile stops at its five cusps. The contact is a cusp's tip,
// whose motion is that of a point of the cam, until it jumps to the next tip.
TEST(ExactKinematics, StarsMoveWithTheTipTheRockerRestsOn) {
    struct Case {
        const char* name;
        CamParameters p;
        int tips;
    };
    const Case cases[] = {
        {"five tips, M = N = 4, at 60 degrees a second", star(4, 4, 2, 2, 2, 2, 60), 5},
        {"five tips, N = 2, centre off the pole", star(4, 2, 2, 2, 3, 1.5L, 30), 5},
        {"five tips, N = 3, pole and centre apart", star(4, 3, 1, 0.5L, 2.5L, 2, 45), 5},
        {"five tips, N = -4.5, pole off the centre", star(4, -4.5L, 0, 1, 2, 2, 179), 5},
    };
    for (const Case& c : cases) {
        const Model model{c.p};
        const long double w = c.p.dfi / DEG_PER_RAD, h = 1e-4L;
        int compared = 0, jumps = 0;
        long double lastX = 0, lastY = 0;
        ExactMotion before;
        for (int deg = 0; deg <= 360; ++deg) {
            const long double F = deg / DEG_PER_RAD;
            long double x, y, t, xb, yb, tb, xa, ya, ta;
            model.contact(F, x, y, t);
            model.contact(F - h, xb, yb, tb);
            model.contact(F + h, xa, ya, ta);
            const ExactMotion m = exactMotion(c.p, F);
            if (deg > 0) {
                // The tips lie far apart: a degree moves K by a tenth of a unit, a jump by several.
                const bool modelJumped = std::hypot(x - lastX, y - lastY) > 1;
                if (before.defined && m.defined) {
                    EXPECT_EQ(!contactCarriedOn(c.p, (deg - 1) / DEG_PER_RAD, before.t, 1 / DEG_PER_RAD, m.t), modelJumped)
                        << c.name << ": the jump from " << deg - 1 << " to " << deg << " degrees";
                }
                jumps += modelJumped;
            }
            lastX = x, lastY = y;
            before = m;
            // Where the model's tip changes within the differences, the motion has no derivative.
            if (std::fabs(std::remainder(ta - tb, 2 * PI)) > 1e-3L) continue;
            ASSERT_TRUE(m.defined) << c.name << " at " << deg << " degrees";
            ++compared;
            const long double expected[] = {x, y, w * (xa - xb) / (2 * h), w * (ya - yb) / (2 * h),
                                            w * w * (xa - 2 * x + xb) / (h * h), w * w * (ya - 2 * y + yb) / (h * h)};
            const long double actual[] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
            const double tolerance[] = {1e-12, 1e-12, 1e-6, 1e-6, 1e-4, 1e-4};
            for (int q = 0; q < 6; ++q)
                EXPECT_NEAR(static_cast<double>(actual[q]), static_cast<double>(expected[q]), tolerance[q])
                    << c.name << " at " << deg << " degrees, quantity " << q;
        }
        EXPECT_EQ(jumps, c.tips) << c.name << ": the contact jumps once a tip";
        EXPECT_GE(compared, 361 - 2 * c.tips) << c.name;
    }
    // The page's star at 200 degrees: Xkt -4.34 and Ykt 2.93, as a 40-digit model gives them.
    const ExactMotion m = exactMotion(star(4, 4, 2, 2, 2, 2, 60), 200 / DEG_PER_RAD);
    EXPECT_NEAR(static_cast<double>(m.Xkt), -4.34, 0.005);
    EXPECT_NEAR(static_cast<double>(m.Ykt), 2.93, 0.005);
}

// A smooth contact never jumps; a trochoid whose lobes overtake one another jumps at its corners.
TEST(ExactKinematics, TheContactJumpsOnlyWhereAnotherPointOvertakesIt) {
    struct Case {
        const char* name;
        CamParameters p;
        int jumps;
    };
    CamParameters ellipse = withShape(3, 1.5L, false);
    ellipse.AlphaC = 2.7L;
    // M = N = 3: four lobes, each on top for a quarter of a turn.
    const Case cases[] = {{"ellipse off the pole", ellipse, 0}, {"four lobes", withShape(3, 3, true), 4}};
    for (const Case& c : cases) {
        int jumps = 0;
        ExactMotion before = exactMotion(c.p, 0.5L / DEG_PER_RAD);
        for (int deg = 1; deg <= 360; ++deg) {
            const ExactMotion now = exactMotion(c.p, (deg + 0.5L) / DEG_PER_RAD);
            ASSERT_TRUE(now.defined && before.defined) << c.name << " at " << deg;
            jumps += !contactCarriedOn(c.p, (deg - 0.5L) / DEG_PER_RAD, before.t, 1 / DEG_PER_RAD, now.t);
            before = now;
        }
        EXPECT_EQ(jumps, c.jumps) << c.name;
    }
}

// M a unit in the last place above 3: the scanned arc is a little longer than a turn and meets
// some points twice; each is one point, and the motion is that of M = 3.
TEST(ExactKinematics, AnArcThatOverlapsItselfCountsEachPointOnce) {
    const CamParameters whole = withShape(3, 2, true), above = withShape(3.0000000000000004L, 2, true);
    int compared = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const long double F = frame * 6 / DEG_PER_RAD + 0.01L;
        const ExactMotion a = exactMotion(whole, F), b = exactMotion(above, F);
        if (!a.defined) continue;
        ++compared;
        ASSERT_TRUE(b.defined) << "at " << frame * 6 << " degrees";
        EXPECT_NEAR(static_cast<double>(b.Xkt), static_cast<double>(a.Xkt), 1e-9) << frame * 6;
        EXPECT_NEAR(static_cast<double>(b.Yktt), static_cast<double>(a.Yktt), 1e-8) << frame * 6;
    }
    EXPECT_GE(compared, 55);
}

}  // namespace
