// The cam window: frame, clipped axes and ticks, trajectory, labels "P" and "C", marks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"
#include "sim/cam_window.h"
#include "tests/screen_fixture.h"

namespace {

struct CamWindowTest : ScreenFixture {
    bool allOfColour(int left, int top, int right, int bottom, int colour) const {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (pixel(x, y) != colour) return false;
        return true;
    }
    int printedCells() const {
        int n = 0;
        for (std::uint8_t c : d->cells[0]) n += c != 0;
        return n;
    }
};

TEST_F(CamWindowTest, FrameFillAndClippedAxes) {
    fillRect(*d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 5);
    drawCamFrame(*s, *d);
    EXPECT_TRUE(allOfColour(299, 9, 299, 341, 3));
    EXPECT_TRUE(allOfColour(621, 9, 621, 341, 3));
    EXPECT_TRUE(allOfColour(299, 9, 621, 9, 3));
    EXPECT_TRUE(allOfColour(299, 341, 621, 341, 3));
    EXPECT_TRUE(allOfColour(300, 10, 463, 173, 8));
    EXPECT_TRUE(allOfColour(467, 177, 620, 340, 8));
    EXPECT_TRUE(allOfColour(465, 10, 465, 340, 7));
    EXPECT_TRUE(allOfColour(300, 175, 620, 175, 7));
    // The axes stop at the window: outside it lie the cleared text area and, below the grid,
    // the old picture.
    EXPECT_EQ(pixel(298, 175), 0);
    EXPECT_EQ(pixel(630, 175), 0);
    EXPECT_EQ(pixel(465, 5), 0);
    EXPECT_EQ(pixel(465, 345), 5);
    EXPECT_EQ(pixel(100, 100), 0);
}

TEST_F(CamWindowTest, TicksEveryTenPixelsFromTheOrigin) {
    drawCamFrame(*s, *d);
    for (int x = 305; x <= 615; x += 10) {
        EXPECT_EQ(pixel(x, 174), 7) << x;
        EXPECT_EQ(pixel(x, 176), 7) << x;
        EXPECT_EQ(pixel(x + 5, 174), 8) << x + 5;
    }
    for (int y = 15; y <= 335; y += 10) {
        EXPECT_EQ(pixel(464, y), 7) << y;
        EXPECT_EQ(pixel(466, y), 7) << y;
        EXPECT_EQ(pixel(464, y + 5), 8) << y + 5;
    }
    EXPECT_EQ(pixel(463, 175), 7);  // the axis, not a tick, beyond the ticks' reach
    EXPECT_EQ(pixel(463, 165), 8);
    EXPECT_EQ(pixel(465, 177), 7);
    EXPECT_EQ(pixel(475, 177), 8);
}

TEST_F(CamWindowTest, TrajectoryOfAFreshStateIsTheOriginPixel) {
    drawCamFrame(*s, *d);
    drawTrajectory(*s, *d, *kept);
    EXPECT_EQ(pixel(465, 175), 2);
    EXPECT_EQ(pixelsOfColour(2), 1);
}

// Drawn again on the same display with another scale and another point: nothing of the
// earlier picture's positions is reused.
TEST_F(CamWindowTest, TrajectoryScalesWithB) {
    const struct {
        double B, x10;
        int px10, px360, py360;
    } cases[] = {{2, 1, 485, 415, 165}, {1, 1, 475, 440, 170}, {2, 1, 485, 415, 165}, {2, 3, 525, 415, 165}};
    for (const auto& c : cases) {
        s->histXk[10] = c.x10;
        s->histYk[10] = -1;
        s->histXk[360] = -2.5;
        s->histYk[360] = 0.5;
        s->B = c.B;
        drawCamFrame(*s, *d);
        drawTrajectory(*s, *d, *kept);
        EXPECT_EQ(pixel(c.px10, static_cast<int>(175 + 10 * c.B)), 2) << c.B << " " << c.x10;
        EXPECT_EQ(pixel(c.px360, c.py360), 2) << c.B;
        EXPECT_EQ(pixel(465, 175), 2);  // the entries never written
        EXPECT_EQ(pixelsOfColour(2), 3) << c.B << " " << c.x10;
    }
}

struct LabelCase {
    const char* name;
    double AlphaP, BettaP, AlphaC, BettaC;
    int rowP, colP;  // 0: no "P" on the page
    int rowC, colC;  // 0: no "C"
};

TEST_F(CamWindowTest, LabelsAndTheirRangeRules) {
    const LabelCase cases[] = {
        {"initial: C prints over P", 2, 2, 2, 2, 0, 0, 21, 62},
        {"P above the grid", 2, 19, 2, 2, 0, 0, 0, 0},
        {"P right of the grid", 40, 2, 2, 2, 0, 0, 0, 0},
        {"C right of the grid", 2, 2, 40, 2, 21, 62, 0, 0},
        {"P and C apart", -10, -3, 5.5, 0, 27, 47, 23, 67},
        {"P on the last label row", 2, -14.6, 2, 2, 42, 62, 21, 62},
        {"P below the last label row", 2, -15.5, 2, 2, 0, 0, 0, 0},
        {"P on the first label row, above the window", 2, 18, 2, 2, 1, 62, 21, 62},
        {"P on the first label column, left of the screen", -47, 2, 2, 2, 21, 1, 21, 62},
        {"P on the last label column", 15.5, 2, 2, 2, 21, 79, 21, 62},
        {"P on column 80", 16, 2, 2, 2, 0, 0, 0, 0},
        {"P left of the grid", -47.5, 2, 2, 2, 0, 0, 0, 0},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(d->cells, 0, sizeof d->cells);
        s->AlphaP = c.AlphaP;
        s->BettaP = c.BettaP;
        s->AlphaC = c.AlphaC;
        s->BettaC = c.BettaC;
        drawCamLabels(*s, *d);
        EXPECT_EQ(printedCells(), (c.rowP != 0) + (c.rowC != 0));
        if (c.rowP != 0) {
            EXPECT_EQ(cellCharacter(*d, 0, c.rowP, c.colP), 'P');
        }
        if (c.rowC != 0) {
            EXPECT_EQ(cellCharacter(*d, 0, c.rowC, c.colC), 'C');
        }
    }
}

TEST_F(CamWindowTest, LabelOnTheLastRowDoesNotScrollThePicture) {
    s->BettaP = -14.6;
    drawCamFrame(*s, *d);
    drawCamLabels(*s, *d);
    EXPECT_EQ(cellCharacter(*d, 0, 42, 62), 'P');
    EXPECT_EQ(pixel(310, 9), 3);
    EXPECT_EQ(pixel(310, 1), 0);
    EXPECT_EQ(pixel(305, 174), 7);
}

TEST_F(CamWindowTest, MarksAtPoleCentreTurnedCentreAndSeed) {
    s->AlphaC = 2;
    s->BettaC = 6;
    s->Xc = 6;
    s->Yc = 2;
    s->Xe = 0;
    s->Ye = -4;
    drawCamFrame(*s, *d);
    drawCamMarks(*s, *d);
    // The pole (485, 155): a circle of four pixels, two of them under the lines.
    EXPECT_EQ(pixel(484, 155), 4);
    EXPECT_EQ(pixel(485, 156), 4);
    EXPECT_EQ(pixel(485, 154), 1);
    EXPECT_EQ(pixel(486, 155), 1);
    EXPECT_EQ(pixel(485, 135), 1);  // towards C at (485, 115)
    EXPECT_EQ(pixel(505, 155), 1);  // towards the turned centre at (525, 155)
    EXPECT_EQ(pixel(485, 115), 10);
    EXPECT_EQ(pixel(525, 155), 10);
    EXPECT_EQ(pixel(465, 215), 10);  // the seed, over the vertical axis
    // The cam outline continues from the seed.
    EXPECT_EQ(d->draw.lastX, 465);
    EXPECT_EQ(d->draw.lastY, 215);
}

}  // namespace
