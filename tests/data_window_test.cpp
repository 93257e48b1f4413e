// The data window: its rows of text, the angle in whole degrees, the graph's name, the underline.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "core/sim_state.h"
#include "display/cp866.h"
#include "display/display.h"
#include "host/headless/headless_host.h"
#include "sim/data_window.h"
#include "sim/editing.h"
#include "tests/screen_fixture.h"

namespace {

struct DataWindowTest : ScreenFixture {
    // The characters of a row up to its last printed cell; cells never printed read as spaces.
    std::string rowText(int row) const {
        std::string text;
        for (int c = 1; c <= TEXT_COLUMNS; ++c) text += static_cast<char>(cellCharacter(*d, 0, row, c));
        text.erase(text.find_last_not_of('\0') + 1);
        for (char& c : text)
            if (c == '\0') c = ' ';
        return text;
    }
    void press(char c) {
        pushKey(d->screen.keyQueue, characterKey(static_cast<std::uint8_t>(c)));
        applyKey(*s, *d);
    }
};

TEST_F(DataWindowTest, RowsOfTheFirstFrame) {
    s->Fi = static_cast<double>(30.0L / DEG_PER_RAD);  // the first frame's step at 1 frame per second
    s->Xk = 1.234;
    s->Yk = 0.5;
    s->Xkt = -0.5;
    s->Ykt = 0;
    s->Xktt = 12.345;
    s->Yktt = -0.004;
    drawDataWindow(*s, *d);
    const std::string expected[] = {
        "",
        "",
        " Fi= 29 ",  // 30 in double arithmetic; the product is formed in extended precision
        " dfi= 30 grad/sec",
        // Each right-hand label starts in column 15, over the last digit of its neighbour.
        " Alpha(P)=%2.0 Betta(P)=%2.00",
        " Alpha(C)=%2.0 Betta(C)=%2.00",
        " M=%2.00       N=%2.00",
        " A=%1.00       B=%1.00",
        std::string(CP866("Текущие параметры")),
        "Xk=%1.23       Yk=.50",
        "Xkt=%-.50      Ykt=.00",
        "Xktt=%12.35    Yktt=%-.00",
        "",
        "  'h'-help ",
        "  'g' - t/tt switch",
        "  'm'-menu",
        "  'q'-quit",
    };
    for (int row = 1; row <= 43; ++row) {
        const std::string want = row <= 17   ? expected[row - 1]
                                 : row == 30 ? "         " + std::string(CP866("Скорость"))
                                             : "";
        EXPECT_EQ(rowText(row), want) << "row " << row;
    }
}

TEST_F(DataWindowTest, AngleInWholeDegrees) {
    const struct {
        double Fi;
        const char* row;
    } cases[] = {{0, " Fi= 0 "}, {1.0, " Fi= 57 "}, {360 / DEG_PER_RAD - 1e-12, " Fi= 359 "},
                 {2 * 3.14159265358, " Fi= 360 "}};
    for (const auto& c : cases) {
        s->Fi = c.Fi;
        drawDataWindow(*s, *d);
        EXPECT_EQ(rowText(3), c.row) << c.Fi;
    }
}

TEST_F(DataWindowTest, GraphNameFollowsG) {
    const std::string velocity = "         " + std::string(CP866("Скорость"));
    const std::string acceleration = "         " + std::string(CP866("Ускорение"));
    for (const std::string* name : {&acceleration, &velocity}) {
        press('g');
        clearScreen(*d, 2);  // as each frame's cam window does
        drawDataWindow(*s, *d);
        EXPECT_EQ(rowText(30), *name);
    }
}

TEST_F(DataWindowTest, WindowFillAndFrame) {
    fillRect(*d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 5);
    drawDataWindow(*s, *d);
    EXPECT_EQ(pixel(100, 9), 3);
    EXPECT_EQ(pixel(291, 100), 3);
    EXPECT_EQ(pixel(100, 201), 3);
    EXPECT_EQ(pixel(0, 9), 3);
    EXPECT_EQ(pixel(200, 150), 0);
    EXPECT_EQ(pixel(292, 100), 5);
}

TEST_F(DataWindowTest, UnderlineUnderTheSelectedParameter) {
    const struct {
        double paramIndex;
        int left, y;
    } cases[] = {{3, 7, 31},   {4, 119, 39}, {5, 7, 39},   {6, 119, 47}, {7, 7, 47},
                 {8, 119, 55}, {9, 7, 55},   {10, 119, 63}, {11, 7, 63}};
    for (const auto& c : cases) {
        std::memset(d->pixels, 0, sizeof d->pixels);
        s->paramIndex = c.paramIndex;
        drawDataWindow(*s, *d);
        EXPECT_EQ(pixelsOfColour(12), 12) << c.paramIndex;
        EXPECT_EQ(pixel(c.left, c.y), 12) << c.paramIndex;
        EXPECT_EQ(pixel(c.left + 11, c.y), 12) << c.paramIndex;
    }
}

// The three windows of one frame side by side: no view, colour or cursor of one leaks into another.
TEST_F(DataWindowTest, OneFrameOfTheSimulationScreen) {
    runFrameSteps(*s, *kept, *d);
    EXPECT_EQ(rowText(3), " Fi= 29 ");  // the first step at 1 frame per second, in whole degrees
    EXPECT_EQ(cellCharacter(*d, 0, 21, 62), 'C');
    EXPECT_EQ(rowText(9), CP866("Текущие параметры"));
    EXPECT_EQ(rowText(30), "         " + std::string(CP866("Скорость")));
    EXPECT_EQ(pixel(299, 100), 3);  // cam window
    EXPECT_EQ(pixel(465, 100), 7);
    EXPECT_EQ(pixel(291, 100), 3);  // data window
    EXPECT_EQ(pixel(7, 31), 12);
    EXPECT_EQ(pixel(100, 239), 3);  // graph window, over the bottom pixel row of row 30
    EXPECT_EQ(pixel(181, 300), 3);
    EXPECT_EQ(pixel(100, 290), 8);
    EXPECT_EQ(d->screen.foreground, 7);
    EXPECT_EQ(d->screen.drawPage, 0);
    EXPECT_EQ(s->activePage, 1);
}

}  // namespace
