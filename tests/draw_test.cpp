#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "display/draw.h"
#include "tests/page_checks.h"

namespace {

struct XY {
    int x;
    int y;
    bool operator==(const XY& o) const { return x == o.x && y == o.y; }
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        d = std::make_unique<Display>();
        setTextRows(*d, 80, 43);
        setScreenPages(*d, 0, 0);
    }

    int pixel(int x, int y) const { return pixelAt(*d, 0, x, y); }

    // Every pixel of page 0 holding the colour, row by row.
    std::vector<XY> pixelsOf(int colour) const {
        std::vector<XY> found;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (pixel(x, y) == colour) found.push_back({x, y});
        return found;
    }

    std::unique_ptr<Display> d;
};

TEST_F(Drawing, CoordinatesRoundHalfToEvenAndBecomeTheLastPoint) {
    const struct {
        DrawPoint in;
        double x, y;
    } cases[] = {{{-0.5f, 0.5f}, 0, 0}, {{2.5f, 3.5f}, 2, 4}, {{-1.5f, 1.5f}, -2, 2}, {{7.49f, 7.51f}, 7, 8}};
    for (const auto& c : cases) {
        const PixelPoint p = toPixel(d->draw, c.in);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(d->draw.lastX, c.x);
        EXPECT_EQ(d->draw.lastY, c.y);
    }
}

// The rounding has its own path below 2^22 and the library's above: both must round exactly as
// nearbyint does, at the halves on either side of the bound and across the float range.
TEST_F(Drawing, RoundingAgreesWithTheLibraryOnBothSidesOfItsFastPath) {
    const float edges[] = {0.49999997f, -0.49999997f, 4194302.5f, 4194303.5f, 4194303.75f, 4194304.0f,
                           4194304.5f,  4194305.5f,   -4194303.5f, -4194304.5f, 8388607.5f, 1e30f};
    for (const float x : edges) {
        EXPECT_EQ(toPixel(d->draw, {x, -x}).x, static_cast<double>(std::nearbyint(x))) << x;
        EXPECT_EQ(d->draw.lastY, static_cast<double>(std::nearbyint(-x))) << x;
    }
    std::uint64_t mismatches = 0;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        float x;
        const auto pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&x, &pattern, sizeof x);
        const double expected = static_cast<double>(std::nearbyint(x));
        const double got = toPixel(d->draw, {x, 0}).x;
        if (!(got == expected || (std::isnan(got) && std::isnan(expected)))) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

// Points with small coordinates take a path of their own: the same last point and the same
// pixel as toPixel gives, in a relative view, at halves, at the view's edges and beyond 2^22.
TEST_F(Drawing, PointsLeaveTheLastPointThatToPixelGives) {
    setView(*d, 300, 10, 620, 340, 0, -1, 0);
    const DrawPoint points[] = {{0.5f, 1.5f},    {-0.5f, -0.49f}, {320.5f, 330.4f}, {321.5f, 330.5f},
                                {-300.5f, 5},    {4194303.5f, 7}, {4194304.5f, 7},  {-4194305.0f, 3},
                                {1e30f, -1e30f}, {2.5f, 1e9f}};
    for (const DrawPoint at : points) {
        DrawState expected = d->draw;
        const PixelPoint p = toPixel(expected, at);
        const std::uint64_t writes = d->pixelWrites;
        plotPoint(*d, at, 6);
        EXPECT_EQ(d->draw.lastX, p.x) << at.x << ", " << at.y;
        EXPECT_EQ(d->draw.lastY, p.y) << at.x << ", " << at.y;
        const bool inView = p.x >= 300 && p.x <= 620 && p.y >= 10 && p.y <= 340;
        EXPECT_EQ(d->pixelWrites - writes, inView ? 1u : 0u) << at.x << ", " << at.y;
        if (inView) {
            EXPECT_EQ(pixel(static_cast<int>(p.x), static_cast<int>(p.y)), 6);
        }
    }
}

// A run leaves the last point of its last point, whichever path that point took, and draws its
// points in their order: the later of two on one pixel shows.
TEST_F(Drawing, RunOfPointsEndsOnItsLastPoint) {
    setView(*d, 300, 10, 620, 340, 0, -1, 0);
    const struct {
        std::vector<ColouredPoint> run;
        double lastX, lastY;
        std::uint64_t writes;
    } cases[] = {
        {{{{1, 2}, 4}, {{1e30f, 5}, 4}, {{7.5f, 3}, 6}}, 308, 13, 2},
        {{{{1, 2}, 4}, {{-1e9f, 5}, 4}}, 300 - 1e9, 15, 1},
        {{{{2, 2}, 4}, {{2.4f, 1.6f}, 6}}, 302, 12, 2},
    };
    for (const auto& c : cases) {
        const std::uint64_t writes = d->pixelWrites;
        plotPoints(*d, c.run.data(), static_cast<int>(c.run.size()));
        EXPECT_EQ(d->draw.lastX, c.lastX);
        EXPECT_EQ(d->draw.lastY, c.lastY);
        EXPECT_EQ(d->pixelWrites - writes, c.writes);
        EXPECT_EQ(pixel(301, 12), 4);
    }
    EXPECT_EQ(pixel(308, 13), 6);
    EXPECT_EQ(pixel(302, 12), 6);
}

TEST_F(Drawing, RelativeViewMovesTheOrigin) {
    setView(*d, 0, 10, 290, 200, 0, 3, 0);
    const PixelPoint p = toPixel(d->draw, {7, 21});
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 31);
    plotPoint(*d, {7, 21}, 5);
    EXPECT_EQ(pixel(7, 31), 5);
    setView(*d, 300, 10, 620, 340, -1, -1, -1);  // an absolute view puts the origin back
    EXPECT_EQ(toPixel(d->draw, {7, 21}).y, 21);
}

TEST_F(Drawing, ViewIsFilledAndFramedOutside) {
    setView(*d, 620, 340, 300, 10, 8, 3, -1);  // corners in either order
    EXPECT_EQ(d->draw.viewLeft, 300);
    EXPECT_EQ(d->draw.viewTop, 10);
    EXPECT_TRUE(d->draw.viewSet);
    EXPECT_EQ(pixelsOf(8).size(), 321u * 331u);
    EXPECT_EQ(pixel(300, 10), 8);
    EXPECT_EQ(pixel(620, 340), 8);
    const std::vector<XY> frame = pixelsOf(3);
    EXPECT_EQ(frame.size(), 2u * 323 + 2u * 331);
    for (const XY& p : frame) EXPECT_TRUE(p.x == 299 || p.x == 621 || p.y == 9 || p.y == 341) << p.x << "," << p.y;
    EXPECT_EQ(pixel(299, 9), 3);
    EXPECT_EQ(pixel(621, 341), 3);
}

TEST_F(Drawing, FrameAtTheScreenEdgeHasNoLeftSide) {
    setView(*d, 0, 240, 180, 340, 0, 3, -1);
    for (int y = 239; y <= 341; ++y) EXPECT_EQ(pixel(181, y), 3) << y;
    for (int x = 0; x <= 181; ++x) {
        EXPECT_EQ(pixel(x, 239), 3) << x;
        EXPECT_EQ(pixel(x, 341), 3) << x;
    }
    EXPECT_EQ(pixelsOf(3).size(), 103u + 2u * 182 - 2);
}

TEST_F(Drawing, LineIsClippedToTheView) {
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    drawLine(*d, {290, 175}, {640, 175}, 7, SOLID, LINE);
    const std::vector<XY> drawn = pixelsOf(7);
    ASSERT_EQ(drawn.size(), 321u);
    EXPECT_EQ(drawn.front(), (XY{300, 175}));
    EXPECT_EQ(drawn.back(), (XY{620, 175}));
    EXPECT_EQ(d->draw.lastX, 640);
}

TEST_F(Drawing, LineHasOnePixelPerStepOfItsLongerSide) {
    drawLine(*d, {10, 10}, {20, 14}, 6, SOLID, LINE);
    const std::vector<XY> drawn = pixelsOf(6);
    ASSERT_EQ(drawn.size(), 11u);
    for (int x = 10; x <= 20; ++x) {
        int inColumn = 0;
        for (const XY& p : drawn) inColumn += p.x == x;
        EXPECT_EQ(inColumn, 1) << x;
    }
    EXPECT_EQ(pixel(10, 10), 6);
    EXPECT_EQ(pixel(20, 14), 6);
    drawLine(*d, {100, 100}, {103, 110}, 9, SOLID, LINE);
    EXPECT_EQ(pixelsOf(9).size(), 11u);  // steep: one pixel per row
}

// Horizontal and vertical lines take a short path: each sets the straight run of pixels from
// its clipped start to its clipped end, in either direction, and counts each pixel once.
TEST_F(Drawing, HorizontalAndVerticalLinesSetTheirRunClippedToTheView) {
    struct Case {
        DrawPoint from, to;
        XY first, last;  // the run drawn, first ≤ last
    };
    const Case cases[] = {
        {{310, 20}, {330, 20}, {310, 20}, {330, 20}},      // inside, left to right
        {{330, 21}, {310, 21}, {310, 21}, {330, 21}},      // right to left
        {{250, 30}, {700, 30}, {300, 30}, {620, 30}},      // beyond both sides
        {{400, 40}, {400, 40}, {400, 40}, {400, 40}},      // a single pixel
        {{305, 0}, {305, 400}, {305, 10}, {305, 340}},     // vertical, beyond top and bottom
        {{620, 200}, {620, 150}, {620, 150}, {620, 200}},  // bottom to top on the right edge
        {{500, 10}, {500, 12}, {500, 10}, {500, 12}},      // along the top edge
    };
    for (const Case& c : cases) {
        SetUp();
        setView(*d, 300, 10, 620, 340, -1, -1, -1);
        const std::uint64_t before = d->pixelWrites;
        drawLine(*d, c.from, c.to, 5, SOLID, LINE);
        std::vector<XY> expected;
        for (int y = c.first.y; y <= c.last.y; ++y)
            for (int x = c.first.x; x <= c.last.x; ++x) expected.push_back({x, y});
        EXPECT_EQ(pixelsOf(5), expected) << c.from.x << "," << c.from.y;
        EXPECT_EQ(d->pixelWrites - before, expected.size()) << c.from.x << "," << c.from.y;
    }
    SetUp();
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    drawLine(*d, {250, 350}, {700, 350}, 5, SOLID, LINE);  // below the view
    drawLine(*d, {299, 20}, {299, 30}, 5, SOLID, LINE);    // left of it
    EXPECT_TRUE(pixelsOf(5).empty());
}

TEST_F(Drawing, LineWithoutStartBeginsAtTheLastPointEvenOutsideTheView) {
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    plotPoint(*d, {250, 100}, 10);
    EXPECT_TRUE(pixelsOf(10).empty());
    EXPECT_EQ(d->draw.lastX, 250);
    drawLine(*d, {350, 100}, 9, SOLID, LINE);
    const std::vector<XY> drawn = pixelsOf(9);
    ASSERT_EQ(drawn.size(), 51u);
    EXPECT_EQ(drawn.front(), (XY{300, 100}));
    EXPECT_EQ(drawn.back(), (XY{350, 100}));
}

TEST_F(Drawing, DefaultColourIsTheForeground) {
    setColor(*d, 12);
    drawLine(*d, {5, 5}, {5, 9}, -1, SOLID, LINE);
    EXPECT_EQ(pixelsOf(12).size(), 5u);
}

TEST_F(Drawing, CircleOfRadiusOneIsFourNeighbours) {
    drawCircle(*d, {100, 50}, 1.0f, 4);
    const std::vector<XY> expected = {{100, 49}, {99, 50}, {101, 50}, {100, 51}};
    EXPECT_EQ(pixelsOf(4), expected);
    EXPECT_EQ(d->draw.lastX, 100);
    EXPECT_EQ(d->draw.lastY, 50);
}

TEST_F(Drawing, BoxesAreClippedToTheView) {
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    drawLine(*d, {280, 300}, {310, 360}, 3, SOLID, FILLED_BOX);
    const std::vector<XY> filled = pixelsOf(3);
    EXPECT_EQ(filled.size(), 11u * 41u);
    EXPECT_EQ(filled.front(), (XY{300, 300}));
    EXPECT_EQ(filled.back(), (XY{310, 340}));

    drawLine(*d, {610, 20}, {700, 30}, 5, SOLID, BOX);  // the right side lies outside
    EXPECT_EQ(pixelsOf(5).size(), 11u + 11u + 9u);
    EXPECT_EQ(pixel(620, 25), 0);
}

TEST_F(Drawing, LineTowardsAFarPointKeepsItsSlope) {
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    // Slope 1/4 towards a point ten million pixels away: row 100 + (x − 300) / 4.
    drawLine(*d, {300, 100}, {300 + 1e7f, 100 + 2.5e6f}, 2, SOLID, LINE);
    const std::vector<XY> drawn = pixelsOf(2);
    ASSERT_EQ(drawn.size(), 321u);
    for (const XY& p : drawn) EXPECT_LE(std::abs(4 * (p.y - 100) - (p.x - 300)), 2) << p.x << "," << p.y;
    EXPECT_EQ(pixel(620, 180), 2);
    // Both ends far away on either side, beyond what 64-bit pixels hold: still the true line.
    drawLine(*d, {-3e38f, 175}, {3e38f, 175}, 1, SOLID, LINE);
    EXPECT_EQ(pixelsOf(1).size(), 321u);
}

// Lines through a run of points, the way the cam outline is drawn: whole-number ends, an end far
// below the view, one that is no number and the ones after it, each as drawLine(to) would draw it.
TEST_F(Drawing, LinesThroughPointsAreDrawnAsEachLineFromTheLastPoint) {
    setView(*d, 300, 10, 620, 340, -1, -1, -1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DrawPoint run[] = {{310, 100}, {310, 1e7f}, {320, 200}, {nan, 5}, {330, 50}, {340, 50}};
    plotPoint(*d, {300, 100}, 3);
    const std::uint64_t before = d->pixelWrites;
    drawLinesThrough(*d, run, 6, 2);
    // 11 along row 100, 241 down column 310 to the view's bottom, 141 up column 320 from the far
    // point (within a ten-thousandth of a pixel of it), none to or from the point that is no
    // number, 11 along row 50.
    EXPECT_EQ(d->pixelWrites - before, 11u + 241u + 141u + 11u);
    EXPECT_EQ(pixelsOf(2).size(), 11u + 240u + 141u + 11u);
    for (const XY p : {XY{300, 100}, XY{310, 100}, XY{310, 340}, XY{320, 200}, XY{320, 340}, XY{330, 50}, XY{340, 50}})
        EXPECT_EQ(pixel(p.x, p.y), 2) << p.x << "," << p.y;
    EXPECT_EQ(d->draw.lastX, 340);
    EXPECT_EQ(d->draw.lastY, 50);

    // The same as the lines one at a time.
    auto single = std::make_unique<Display>();
    setTextRows(*single, 80, 43);
    setScreenPages(*single, 0, 0);
    setView(*single, 300, 10, 620, 340, -1, -1, -1);
    plotPoint(*single, {300, 100}, 3);
    for (const DrawPoint& p : run) drawLine(*single, p, 2, SOLID, LINE);
    EXPECT_TRUE(samePage(*d, 0, *single, 0));
    EXPECT_EQ(single->pixelWrites, d->pixelWrites);
}

TEST_F(Drawing, NotFiniteCoordinateDrawsNothingButMovesTheLastPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    drawLine(*d, {10, 10}, {inf, 10}, 7, SOLID, LINE);
    EXPECT_TRUE(std::isinf(d->draw.lastX));
    drawLine(*d, {20, 20}, 7, SOLID, LINE);  // from the infinite last point
    drawLine(*d, {nan, 5}, {20, 20}, 7, SOLID, FILLED_BOX);
    drawLine(*d, {5, 5}, {20, nan}, 7, SOLID, BOX);
    EXPECT_TRUE(std::isnan(d->draw.lastY));
    plotPoint(*d, {nan, 3}, 7);
    drawCircle(*d, {inf, 3}, 1.0f, 7);
    EXPECT_TRUE(pixelsOf(7).empty());
}

TEST_F(Drawing, DrawingMarksTheShownPageChanged) {
    d->shownPageDirty = false;
    const std::uint64_t before = d->pixelWrites;
    drawLine(*d, {0, 0}, {9, 0}, 7, SOLID, LINE);
    EXPECT_TRUE(d->shownPageDirty);
    EXPECT_EQ(d->pixelWrites - before, 10u);
}

TEST(DrawingErrors, InvalidArgumentsStopTheProgram) {
    auto d = std::make_unique<Display>();
    EXPECT_EXIT(setView(*d, 0, 10, 640, 200, 0, 3, -1), ::testing::ExitedWithCode(70), "setView.*640");
    EXPECT_EXIT(setView(*d, 10, 10, 10, 200, 0, 3, -1), ::testing::ExitedWithCode(70), "setView.*zero width");
    EXPECT_EXIT(drawLine(*d, {0, 0}, {1, 1}, 16, SOLID, LINE), ::testing::ExitedWithCode(70), "drawLine.*16");
    EXPECT_EXIT(drawCircle(*d, {5, 5}, -1.0f, 4), ::testing::ExitedWithCode(70), "drawCircle.*-1");
}

// Every width from one pixel up past the narrow fills' own path, at the left and right screen
// edges: exactly the rectangle changes, however its rows are written.
TEST_F(Drawing, FillsOfEveryNarrowWidthCoverExactlyTheirRectangle) {
    for (int width = 1; width <= 20; ++width) {
        for (const int left : {0, 37, SCREEN_WIDTH - width}) {
            fillRect(*d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 5);
            fillRect(*d, left, 100, left + width - 1, 102, 9);
            const std::vector<XY> filled = pixelsOf(9);
            ASSERT_EQ(filled.size(), 3u * width) << width << " at " << left;
            for (const XY& p : filled) EXPECT_TRUE(p.x >= left && p.x < left + width && p.y >= 100 && p.y <= 102);
        }
    }
}

}  // namespace
