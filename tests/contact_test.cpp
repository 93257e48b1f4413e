// The contact search: the scan that draws the outline, the parabola refinement, the rocker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/cam_pose.h"
#include "core/contact.h"
#include "core/sim_state.h"
#include "display/display.h"
#include "display/draw.h"
#include "host/headless/headless_host.h"
#include "sim/cam_window.h"
#include "tests/screen_fixture.h"

namespace {

constexpr double SCAN_STEP = -static_cast<double>(0.05f);

// The profile point at t turned by Fi about (Xc, Yc), written out.
struct Point {
    double x, y;
};
Point profilePoint(const SimState& s, int profile, double t) {
    double u = s.M * std::cos(t), v = s.N * std::sin(t);
    if (profile == trochoid) {
        u += s.M * std::cos(s.M * t) / 4;
        v -= s.N * std::sin(s.M * t) / 4;
    }
    return {s.Xc + u * std::cos(s.Fi) - v * std::sin(s.Fi), s.Yc + u * std::sin(s.Fi) + v * std::cos(s.Fi)};
}

struct ContactTest : ScreenFixture {
    ContactFound found;
    // The pose of the current Fi, the cam window with the seed point plotted, then the search.
    void searchAtCurrentAngle() {
        rotateCentre(*s);
        updateReach(*s);
        placeSeedPoint(*s);
        drawCamFrame(*s, *d);
        plotPoint(*d, toScreen(*s, s->Xe, s->Ye), 10);
        found = findContact(*s);
        drawContact(*s, found, *d);
    }
    void frame() {
        advanceAngle(*s);
        searchAtCurrentAngle();
    }
};

TEST_F(ContactTest, CircleAboutItsOwnCentreRestsTheRockerAtFour) {
    for (int f = 1; f <= 14; ++f) {
        frame();
        EXPECT_NEAR(s->Xk, 2, 2e-6) << f;
        EXPECT_NEAR(s->Yk, 4, 2e-6) << f;
    }
    EXPECT_EQ(s->reach, 2);
}

// The rocker is the only thing in the cam window drawn in colour 3: the bar spans the reach
// on both sides of the pole and is 0.2 thick, the stem 0.2 wide above the pole.
TEST_F(ContactTest, RockerBarAndStemCoverExactlyTheirPixels) {
    struct Case {
        double B;
        int barLeft, barRight, barTop, stemLeft, stemRight;  // the bar's bottom and stem's at K
    };
    for (const Case& c : {Case{1, 465, 505, 133, 484, 486}, Case{2, 465, 545, 91, 503, 507}}) {
        s->B = c.B;
        frame();
        const int restRow = static_cast<int>(std::lround(175 - 10 * c.B * 4));
        int wrong = 0;
        for (int y = 10; y <= 340; ++y)
            for (int x = 300; x <= 620; ++x) {
                const bool bar = x >= c.barLeft && x <= c.barRight && y >= c.barTop && y <= restRow;
                const bool stem = x >= c.stemLeft && x <= c.stemRight && y <= restRow;
                wrong += (pixel(x, y) == 3) != (bar || stem);
            }
        EXPECT_EQ(wrong, 0) << "B = " << c.B;
    }
}

TEST_F(ContactTest, OutlineIsDrawnFromTheSeedPoint) {
    // The first seed is the point at t = 0, so the first segment crosses the circle to the point
    // at pi, through the centre pixel; from then on it is a short chord on the rim.
    frame();
    EXPECT_EQ(pixel(485, 155), 9);
    for (auto [x, y] : {std::pair{465, 155}, {505, 155}, {485, 175}}) {
        EXPECT_EQ(pixel(x, y), 9) << x << "," << y;
    }
    frame();
    EXPECT_EQ(pixel(485, 155), 8);
    int outline = 0;
    for (int y = 10; y <= 340; ++y)
        for (int x = 300; x <= 620; ++x)
            if (pixel(x, y) == 9) {
                ++outline;
                EXPECT_NEAR(std::hypot(x - 485, y - 155), 20, 1.5) << x << "," << y;
            }
    EXPECT_GT(outline, 100);
}

TEST_F(ContactTest, ScanCoversOneHundredTwentyEightParametersForEitherProfile) {
    for (double profile : {0.0, 1.0}) {
        s->profile = profile;
        s->Fi = 0.7;
        searchAtCurrentAngle();
        // t is left one step below the last scanned parameter, which (Xe, Ye) still holds.
        // 3.14159265358 − 128 and − 127 steps of 0.05000000074505806
        EXPECT_NEAR(s->t, -3.258407441787432, 1e-12) << profile;
        const Point last = profilePoint(*s, static_cast<int>(profile), -3.2084074410423735);
        EXPECT_NEAR(s->Xe, last.x, 1e-12) << profile;
        EXPECT_NEAR(s->Ye, last.y, 1e-12) << profile;
        // The outline runs through the scanned points in their order, from pi down.
        ASSERT_EQ(found.outlineCount, 128) << profile;
        EXPECT_EQ(found.outline[127].x, s->Xe) << profile;
        EXPECT_EQ(found.outline[127].y, s->Ye) << profile;
        for (int i : {0, 1, 64}) {
            const Point p = profilePoint(*s, static_cast<int>(profile), 3.14159265358 - i * 0.05000000074505806);
            EXPECT_NEAR(found.outline[i].x, p.x, 1e-12) << profile << " point " << i;
            EXPECT_NEAR(found.outline[i].y, p.y, 1e-12) << profile << " point " << i;
        }
        EXPECT_EQ(found.Xk, s->Xk) << profile;
        EXPECT_EQ(found.Yk, s->Yk) << profile;
        EXPECT_EQ(found.tBest, s->tBest) << profile;
    }
}

// With a seed height above the whole cam the scan finds nothing: tBest keeps the value given
// here and the refinement searches around it for the top of the circle at t = pi/2.
TEST_F(ContactTest, RefinementSpansElevenWindowsAroundTheKeptBest) {
    struct Case {
        double offset;  // of tBest from the top
        bool found;
    };
    for (const Case& c : {Case{-0.11, true}, Case{-0.13, false}, Case{0.09, true}, Case{0.11, false}}) {
        rotateCentre(*s);
        updateReach(*s);
        const double top = s->piValue / 2;
        s->tBest = top + c.offset;
        s->Yk = 100;
        drawContact(*s, findContact(*s), *d);
        EXPECT_EQ(s->tBest, top + c.offset) << c.offset;
        if (c.found) {
            EXPECT_NEAR(s->Yk, 4, 2e-6) << c.offset;
            EXPECT_NEAR(s->Xk, 2, 2e-6) << c.offset;
        } else {
            EXPECT_EQ(s->Yk, s->Yc) << c.offset;
            EXPECT_EQ(s->Xk, s->Xc) << c.offset;
        }
    }
}

TEST_F(ContactTest, EllipseFlattenedToASegmentAcceptsNoWindow) {
    for (int press = 0; press < 20; ++press) s->N = s->N + -static_cast<double>(0.1f);
    ASSERT_NEAR(s->N, -2.98e-8, 1e-10);
    // In the first frame the seed at t = 0 is the raised end itself: no scanned point is higher
    // and Xk stays at the centre.
    frame();
    EXPECT_EQ(s->Yk, s->Yc);
    EXPECT_EQ(s->Xk, s->Xc);
    for (int f = 2; f <= 14; ++f) {
        frame();
        EXPECT_EQ(s->Yk, s->Yc) << f;
        // The highest scanned point is the end of the semi-axis M that the turn raises.
        EXPECT_NEAR(s->Xk, s->Xc + std::copysign(s->M, std::sin(s->Fi)) * std::cos(s->Fi), 1e-3) << f;
    }
}

TEST_F(ContactTest, CamWithoutWidthGivesZeroDivisorsAndNoCandidate) {
    s->M = 0;  // at Fi = 0 every point of the outline has the same x
    searchAtCurrentAngle();
    EXPECT_EQ(s->Yk, s->Yc);
    EXPECT_EQ(s->Xk, s->Xc);
}

// Trochoid with M = 2.5: the scanned range is not closed, and when its top is one of the two
// ends of the range, K is that end.
TEST_F(ContactTest, OpenTrochoidRestsOnTheEndOfItsRange) {
    s->profile = trochoid;
    s->M = 2.5;
    const double lastScanned = s->piValue + 127 * SCAN_STEP;
    int firstEnd = 0, lastEnd = 0;
    for (int degree = 0; degree < 360; ++degree) {
        s->Fi = degree / DEG_PER_RAD;
        searchAtCurrentAngle();
        if (s->tBest == s->piValue) {
            ++firstEnd;
            const Point end = profilePoint(*s, trochoid, s->piValue);
            EXPECT_NEAR(s->Xk, end.x, 1e-12) << degree;
            EXPECT_NEAR(s->Yk, end.y, 1e-12) << degree;
        } else if (std::fabs(s->tBest - lastScanned) < 1e-9) {
            ++lastEnd;
            EXPECT_EQ(s->Xk, s->Xe) << degree;
            EXPECT_EQ(s->Yk, s->Ye) << degree;
        }
    }
    EXPECT_GT(firstEnd, 0);
    EXPECT_GT(lastEnd, 0);
}

// The bits of a value of two searches, named in a failure with both values.
::testing::AssertionResult sameBits(const char* name, double warm, double fresh) {
    if (std::memcmp(&warm, &fresh, sizeof warm) == 0) return ::testing::AssertionSuccess();
    char text[120];
    std::snprintf(text, sizeof text, "%s is %a, afresh %a", name, warm, fresh);
    return ::testing::AssertionFailure() << text;
}

// What a search leaves in the state.
const std::pair<const char*, double SimState::*> SEARCHED[] = {
    {"Xc", &SimState::Xc}, {"Yc", &SimState::Yc}, {"Xe", &SimState::Xe},       {"Ye", &SimState::Ye},
    {"Xk", &SimState::Xk}, {"Yk", &SimState::Yk}, {"tBest", &SimState::tBest}, {"t", &SimState::t},
};

// A search with what the last frames kept gives the bits of a search that computes afresh,
// whatever changed since: the angle, a parameter, the profile, or a tBest that is no scanned
// parameter.
TEST_F(ContactTest, KeptPointsGiveTheBitsOfAFreshSearch) {
    struct Case {
        const char* change;
        void (*apply)(SimState&);
        bool seedAboveTheCam;  // the ellipse's scan then finds nothing and keeps tBest
    };
    const Case cases[] = {
        {"nothing but the angle", [](SimState&) {}, false},
        {"M a step up", [](SimState& st) { st.M = st.M + static_cast<double>(0.1f); }, false},
        {"N a step down", [](SimState& st) { st.N = st.N - static_cast<double>(0.1f); }, false},
        {"the profile", [](SimState& st) { st.profile = st.profile == 0 ? 1 : 0; }, false},
        {"piValue by its last bit", [](SimState& st) { st.piValue = std::nextafter(st.piValue, 4.0); }, false},
        {"tBest off the scan", [](SimState& st) { st.tBest = 1; }, true},
        {"a seed parameter off the scan", [](SimState& st) { st.t = 7; }, false},
    };
    for (double profile : {0.0, 1.0}) {
        for (const Case& c : cases) {
            initState(*s);
            s->profile = profile;
            s->M = 2.7;
            s->AlphaC = 2.9;
            for (int f = 0; f < 12; ++f) frame();
            c.apply(*s);
            auto cold = std::make_unique<SimState>(*s);
            cold->cache = KinematicsCache{};
            ContactFound results[2];
            double seeds[2][2];
            SimState* states[2] = {s.get(), cold.get()};
            for (int k = 0; k < 2; ++k) {
                SimState& st = *states[k];
                advanceAngle(st);
                rotateCentre(st);
                updateReach(st);
                placeSeedPoint(st);
                seeds[k][0] = st.Xe;
                seeds[k][1] = st.Ye;
                if (c.seedAboveTheCam && st.profile == 0) st.Yk = 100;
                results[k] = findContact(st);
            }
            SCOPED_TRACE(std::string(c.change) + ", profile " + std::to_string(static_cast<int>(profile)));
            EXPECT_TRUE(sameBits("the seed's Xe", seeds[0][0], seeds[1][0]));
            EXPECT_TRUE(sameBits("the seed's Ye", seeds[0][1], seeds[1][1]));
            for (const auto& [name, field] : SEARCHED)
                EXPECT_TRUE(sameBits(name, (*s).*field, (*cold).*field));
            ASSERT_EQ(results[0].outlineCount, results[1].outlineCount);
            for (int i = 0; i < results[0].outlineCount; ++i) {
                const std::string point = "outline point " + std::to_string(i);
                EXPECT_TRUE(sameBits((point + " x").c_str(), results[0].outline[i].x, results[1].outline[i].x));
                EXPECT_TRUE(sameBits((point + " y").c_str(), results[0].outline[i].y, results[1].outline[i].y));
            }
        }
    }
}

}  // namespace
