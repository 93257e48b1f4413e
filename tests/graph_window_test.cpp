// The graph window: frame, cursor column, curves by graph mode and scale, the zero line on top.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"
#include "sim/graph_window.h"
#include "tests/screen_fixture.h"

namespace {

struct GraphWindowTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        fillRect(*d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 5);
    }
    void draw() {
        openGraphWindow(*s, *d);
        drawGraphWindow(*s, *d, *kept);
    }
    int inWindow(int colour) const {
        int n = 0;
        for (int y = 240; y <= 340; ++y)
            for (int x = 0; x <= 180; ++x) n += pixel(x, y) == colour;
        return n;
    }
};

TEST_F(GraphWindowTest, FrameWithoutLeftSide) {
    draw();
    EXPECT_EQ(pixel(0, 239), 3);
    EXPECT_EQ(pixel(181, 239), 3);
    EXPECT_EQ(pixel(181, 300), 3);
    EXPECT_EQ(pixel(100, 341), 3);
    EXPECT_EQ(pixel(182, 300), 5);
    EXPECT_EQ(pixel(100, 238), 5);
    EXPECT_EQ(pixel(100, 300), 0);
}

TEST_F(GraphWindowTest, CursorColumnAndZeroLineOnAnEmptyHistory) {
    const struct {
        double deg;
        int x;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {5, 2}, {7, 4}, {181, 90}, {360, 180}};
    for (const auto& c : cases) {
        s->deg = c.deg;
        draw();
        for (int y : {240, 265, 289, 291, 340}) EXPECT_EQ(pixel(c.x, y), 7) << c.deg << " y " << y;
        EXPECT_EQ(inWindow(7), 100) << c.deg;  // the whole column but its zero-line pixel
        for (int x = 0; x <= 180; ++x) EXPECT_EQ(pixel(x, 290), 8) << x;
        EXPECT_EQ(inWindow(8), 181) << c.deg;  // every zero value hidden under the line
    }
}

// The cases follow each other on one display: the last two differ in the scale alone.
TEST_F(GraphWindowTest, VelocitiesByScale) {
    const struct {
        double A;
        double value;
        int y;  // -1: outside the window, not drawn
    } cases[] = {{1, 2, 280}, {1, -2, 300}, {1, 10, 240}, {1, 11, -1}, {2, 2, 270}, {2, -5, 340}, {2, 11, -1}, {0.5, 11, 262}};
    for (const auto& c : cases) {
        std::memset(s->histXkt, 0, sizeof s->histXkt);
        std::memset(s->histYkt, 0, sizeof s->histYkt);
        s->A = c.A;
        s->deg = 300;
        s->histXkt[100] = c.value;   // x = 50
        s->histYkt[140] = -c.value;  // x = 70
        draw();
        const int mirrored = c.y < 0 ? -1 : 580 - c.y;
        EXPECT_EQ(inWindow(2), c.y < 0 ? 0 : 1) << c.A << " " << c.value;
        EXPECT_EQ(inWindow(4), mirrored < 0 ? 0 : 1) << c.A << " " << c.value;
        if (c.y >= 0) {
            EXPECT_EQ(pixel(50, c.y), 2) << c.A << " " << c.value;
            EXPECT_EQ(pixel(70, mirrored), 4) << c.A << " " << c.value;
        }
    }
}

TEST_F(GraphWindowTest, WhatCoversWhat) {
    s->deg = 100;
    s->histXkt[100] = 2;  // on the cursor
    s->histXkt[42] = 1;
    s->histYkt[42] = 1;     // x = 21: the y component over the x component
    s->histYkt[40] = -1;
    s->histXkt[41] = -1;    // x = 20.5 rounds to 20 as well: the later degree on top
    s->histYkt[60] = 1e-9;  // on the zero line, hidden
    draw();
    EXPECT_EQ(pixel(50, 280), 2);
    EXPECT_EQ(pixel(21, 285), 4);
    EXPECT_EQ(pixel(20, 295), 2);
    EXPECT_EQ(pixel(30, 290), 8);
    EXPECT_EQ(pixel(50, 290), 8);
}

TEST_F(GraphWindowTest, AccelerationsAfterTheSwitch) {
    s->graphMode = 1;
    s->histXkt[100] = 2;
    s->histYkt[100] = -2;
    s->histXktt[200] = 2;
    s->histYktt[200] = -2;
    draw();
    EXPECT_EQ(pixel(100, 280), 10);
    EXPECT_EQ(pixel(100, 300), 13);
    EXPECT_EQ(inWindow(2), 0);
    EXPECT_EQ(inWindow(4), 0);
}

}  // namespace
