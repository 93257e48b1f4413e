// The screen, text and keyboard services: pages, row counts, clearing, printing, keys, clock.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "display/cp866.h"
#include "display/display.h"
#include "display/keyboard.h"
#include "display/present.h"
#include "host/headless/headless_host.h"

namespace {

struct DisplayTest : ::testing::Test {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    HostContext host;

    void SetUp() override {
        d->runningFrame = 1;  // an empty read returns nothing rather than ending the run
        d->host = &host;
        setTextRows(*d, 80, 43);
        setScreenPages(*d, 0, 1);
    }
    int pixel(int page, int x, int y) const { return pixelAt(*d, page, x, y); }
    std::string rowText(int page, int row, int column, int length) const {
        std::string text;
        for (int c = column; c < column + length; ++c) text += static_cast<char>(cellCharacter(*d, page, row, c));
        return text;
    }
    void paint(int page, int colour) {
        const int saved = d->screen.drawPage;
        d->screen.drawPage = page;
        fillRect(*d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, colour);
        d->screen.drawPage = saved;
    }
};

TEST_F(DisplayTest, PageSwitchClearsNothingAndMakesTextWhite) {
    paint(0, 5);
    paint(1, 6);
    setColor(*d, 7);
    setScreenPages(*d, 1, 0);
    EXPECT_EQ(d->screen.drawPage, 1);
    EXPECT_EQ(d->screen.shownPage, 0);
    EXPECT_EQ(d->screen.foreground, 15);
    EXPECT_EQ(pixel(0, 10, 10), 5);
    EXPECT_EQ(pixel(1, 10, 10), 6);

    setColor(*d, 7);
    setScreenPages(*d);  // no pages while open: nothing at all happens
    setScreenPages(*d, 1, 0);  // the same pages: nothing either
    EXPECT_EQ(d->screen.foreground, 7);
    EXPECT_EQ(d->screen.drawPage, 1);
}

// Whatever colours were set before, the display opens on the pages asked for (0 and 0 when none
// are given) with white text and the default palette, the cursor home.
TEST(DisplayOpening, FirstPageCallOpensWithWhiteTextAndTheDefaultPalette) {
    const std::uint8_t defaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (const bool pagesGiven : {false, true}) {
        SCOPED_TRACE(pagesGiven ? "pages 1 and 0" : "no pages");
        auto d = std::make_unique<Display>();
        setColor(*d, 7, 1);
        locate(*d, 5, 5);
        pagesGiven ? setScreenPages(*d, 1, 0) : setScreenPages(*d);
        EXPECT_TRUE(d->screen.displayOpen);
        EXPECT_EQ(d->screen.drawPage, pagesGiven ? 1 : 0);
        EXPECT_EQ(d->screen.shownPage, 0);
        EXPECT_EQ(d->screen.foreground, 15);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(d->screen.palette[i], defaultPalette[i]) << "colour " << i;
        EXPECT_EQ(d->screen.cursorRow, 1);
        EXPECT_EQ(d->screen.cursorCol, 1);
    }
}

TEST_F(DisplayTest, RowCountChangeResetsTheDisplay) {
    paint(0, 5);
    paint(1, 6);
    setScreenPages(*d, 1, 1);
    setColor(*d, 9);
    setTextRows(*d, 80, 43);  // unchanged count: nothing happens
    EXPECT_EQ(pixel(1, 0, 0), 6);

    setTextRows(*d, 80, 25);
    EXPECT_EQ(pixel(0, 0, 0), 0);
    EXPECT_EQ(pixel(1, 639, 349), 0);
    EXPECT_EQ(d->screen.drawPage, 0);
    EXPECT_EQ(d->screen.shownPage, 0);
    EXPECT_EQ(cellHeight(*d), 14);
    EXPECT_EQ(d->screen.foreground, 9);
    EXPECT_FALSE(d->draw.viewSet);
}

TEST_F(DisplayTest, ClearKinds) {
    struct Case {
        int kind;
        bool viewSet;
        int textRowsPixel, viewPixel, lastRowPixel;  // colour after the clear at y 100, inside the view, y 340
        int cursorRow;
    };
    const Case cases[] = {
        {0, true, 0, 0, 5, 1},
        {1, true, 5, 0, 5, 7},
        {1, false, 0, 0, 0, 1},
        {2, true, 0, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.viewSet ? " with view" : " without view"));
        paint(0, 5);
        d->draw.viewSet = c.viewSet;
        d->draw.viewLeft = 300, d->draw.viewTop = 200, d->draw.viewRight = 400, d->draw.viewBottom = 345;
        locate(*d, 7, 9);
        clearScreen(*d, c.kind);
        EXPECT_EQ(pixel(0, 10, 100), c.textRowsPixel);
        EXPECT_EQ(pixel(0, 350, 344), c.viewPixel);
        EXPECT_EQ(pixel(0, 10, 340), c.lastRowPixel);
        EXPECT_EQ(d->screen.cursorRow, c.cursorRow);
    }
}

// A text fits when it ends in column 80 at the latest; one character more and it starts in
// column 1 of the next row.
TEST_F(DisplayTest, FitRuleKeepsTextsThatFitAndMovesLongerOnes) {
    struct Case {
        int column, length;
        int row, startColumn;  // where the text is found, from row 12
        int cursorCol;         // after it, without a line end
    };
    const Case cases[] = {
        {22, 70, 13, 1, 71},   // the about page's description
        {20, 59, 12, 20, 79},  // the help page's longest line, ending in column 78
        {22, 59, 12, 22, 81},  // ends exactly in column 80
        {22, 60, 13, 1, 61},
        {80, 1, 12, 80, 81},
        {80, 2, 13, 1, 3},
        {1, 80, 12, 1, 81},    // column 1 never moves: 80 characters fill the row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters at column " + std::to_string(c.column));
        clearScreen(*d, 0);
        const std::string text(c.length, 'x');
        locate(*d, 12, c.column);
        printText(*d, text, false);
        EXPECT_EQ(rowText(0, c.row, c.startColumn, c.length), text);
        EXPECT_EQ(d->screen.cursorRow, c.row);
        EXPECT_EQ(d->screen.cursorCol, c.cursorCol);
        if (c.row == 13) {
            EXPECT_EQ(cellCharacter(*d, 0, 12, c.column), 0) << "a text too long for its row began on it";
        } else {
            EXPECT_EQ(rowText(0, 13, 1, 80), std::string(80, '\0')) << "a text that fits its row left it";
        }
    }

    // After a text that filled column 80 the next character starts the next row.
    locate(*d, 12, 22);
    printText(*d, std::string(59, 'x'), false);
    printText(*d, "y", false);
    EXPECT_EQ(cellCharacter(*d, 0, 13, 1), 'y');

    locate(*d, 20, 20);
    printText(*d, std::string(59, 'y'), false);
    locate(*d, 35);  // the row alone keeps the column
    EXPECT_EQ(d->screen.cursorCol, 79);
}

TEST_F(DisplayTest, LineEndOnRow42ScrollsAndOnRow41DoesNot) {
    locate(*d, 5, 1);
    printText(*d, "A", false);
    locate(*d, 41, 1);
    printText(*d, "B", true);
    EXPECT_EQ(cellCharacter(*d, 0, 5, 1), 'A');
    EXPECT_EQ(d->screen.cursorRow, 42);

    setColor(*d, 3);
    fillRect(*d, 0, 342, 639, 349, 3);  // the last row and the pixels below the grid never move
    printText(*d, "C", true);
    EXPECT_EQ(cellCharacter(*d, 0, 4, 1), 'A');
    EXPECT_EQ(cellCharacter(*d, 0, 40, 1), 'B');
    EXPECT_EQ(cellCharacter(*d, 0, 41, 1), 'C');
    EXPECT_EQ(cellCharacter(*d, 0, 42, 1), 0);
    EXPECT_EQ(d->screen.cursorRow, 42);
    EXPECT_EQ(pixel(0, 0, 342), 3);
    EXPECT_EQ(pixel(0, 0, 349), 3);
}

// Each way of writing the wide rows: the widest stores this processor has, and the library call
// a row that the browser's build takes.
struct FillPath {
    const char* name;
    WideFill path;
};
void PrintTo(const FillPath& p, std::ostream* os) { *os << p.name; }

struct FillTest : DisplayTest, ::testing::WithParamInterface<FillPath> {};

// A fill is written in pieces that depend on its width (single bytes, overlapping stores, the
// library's memset): at every width it paints exactly its rectangle, and of the text cells it
// touches it forgets just those.
TEST_P(FillTest, PaintsExactlyItsRectangleAndForgetsTheCellsUnderItAtEveryWidth) {
    d->wideFill = GetParam().path;
    const std::string letters(80, 'A');
    for (int width = 1; width <= SCREEN_WIDTH; ++width) {
        const int left = (SCREEN_WIDTH - width) * 7 / 13;  // some left edges off the cell grid
        const int right = left + width - 1;
        paint(0, 9);
        locate(*d, 3, 1);
        printText(*d, letters, false);  // text row 3: pixel rows 16 … 23
        std::vector<std::uint8_t> before(SCREEN_WIDTH * SCREEN_HEIGHT);
        unpackPage(d->pixels[0], before.data());
        fillRect(*d, left, 20, right, 22, 4);
        int wrong = 0;
        std::string first;  // the first pixel or cell that is wrong
        for (int y = 15; y <= 24; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const bool inside = y >= 20 && y <= 22 && x >= left && x <= right;
                const int want = inside ? 4 : before[y * SCREEN_WIDTH + x];
                if (pixel(0, x, y) != want && wrong++ == 0)
                    first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                            std::to_string(pixel(0, x, y)) + ", not " + std::to_string(want);
            }
        for (int column = 1; column <= 80; ++column) {
            const bool under = (column - 1) * 8 + 7 >= left && (column - 1) * 8 <= right;
            if (cellCharacter(*d, 0, 3, column) != (under ? 0 : 'A') && wrong++ == 0)
                first = "the cell in column " + std::to_string(column) + (under ? " kept its letter" : " lost its letter");
        }
        ASSERT_EQ(wrong, 0) << "width " << width << " from x " << left << ": " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Display, FillTest,
                         ::testing::Values(FillPath{"widest", WideFill::widest}, FillPath{"byRow", WideFill::byRow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, PrintedCellIsFullyPainted) {
    paint(0, 4);
    setColor(*d, 14);
    locate(*d, 21, 62);
    printText(*d, "P", false);
    int letter = 0, black = 0;
    for (int y = 160; y < 168; ++y)
        for (int x = 488; x < 496; ++x) {
            const int p = pixel(0, x, y);
            letter += p == 14;
            black += p == 0;
        }
    EXPECT_GT(letter, 5);
    EXPECT_EQ(letter + black, 64);
    EXPECT_EQ(pixel(0, 487, 160), 4);
    EXPECT_EQ(pixel(0, 496, 167), 4);
}

TEST_F(DisplayTest, CyrillicTextLandsAsCodePage866Bytes) {
    locate(*d, 9, 1);
    printText(*d, CP866("Текущие параметры"), true);
    EXPECT_EQ(cellCharacter(*d, 0, 9, 1), 0x92);  // Т
    EXPECT_EQ(cellCharacter(*d, 0, 9, 2), 0xA5);  // е
    EXPECT_EQ(d->screen.cursorRow, 10);
}

// The queue holds 16 keys: the 17th press is dropped, the 16 before it come out in order.
TEST_F(DisplayTest, KeyQueueKeepsOrderAndDropsBeyondSixteenKeys) {
    EXPECT_EQ(readKey(*d), "");
    pushKey(d->screen.keyQueue, characterKey('1'));
    pushKey(d->screen.keyQueue, characterKey('3'));
    EXPECT_EQ(readKey(*d), "1");
    EXPECT_EQ(readKey(*d), "3");
    EXPECT_EQ(readKey(*d), "");

    const std::string pressed = "abcdefghijklmnopq";  // 17 keys
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(pushKey(d->screen.keyQueue, characterKey(pressed[i])), i < 16) << "press " << i + 1 << " of 17: the queue holds 16 keys";
    std::string read;
    for (std::string key = readKey(*d); !key.empty(); key = readKey(*d)) read += key;
    EXPECT_EQ(read, "abcdefghijklmnop") << "the queue holds 16 keys";
    Key none;
    EXPECT_FALSE(popKey(d->screen.keyQueue, none)) << "the emptied queue still gives a key";

    pushKey(d->screen.keyQueue, scanCodeKey(scan::UP));
    EXPECT_EQ(readKey(*d), std::string("\0\x48", 2));
}

TEST_F(DisplayTest, ClockRoundsToSinglePrecisionAndWrapsAtMidnight) {
    host.pollTime = 0.01;
    host.startTime = 43200.5;
    EXPECT_EQ(clockSeconds(*d), 43200.5f);
    host.startTime = 86399.98;  // one poll later it is 23:59:59.99, another and it is midnight
    host.polls = 0;
    readKey(*d);
    EXPECT_EQ(clockSeconds(*d), 86399.9921875f);
    readKey(*d);
    EXPECT_EQ(clockSeconds(*d), 0.0f);
}

TEST_F(DisplayTest, ShownPageIsPresentedOnlyWhenItChanged) {
    readKey(*d);
    const long presents = host.presents;
    readKey(*d);
    EXPECT_EQ(host.presents, presents);  // page 1 shown, nothing drawn on it
    printText(*d, "x", false);           // drawing goes to page 0
    readKey(*d);
    EXPECT_EQ(host.presents, presents);
    setScreenPages(*d, 1, 0);
    readKey(*d);
    EXPECT_EQ(host.presents, presents + 1);
    setColor(*d, 7, 0);  // the background the palette already has
    readKey(*d);
    EXPECT_EQ(host.presents, presents + 1);
    setColor(*d, 7, 1);  // a new background recolours the shown page
    readKey(*d);
    EXPECT_EQ(host.presents, presents + 2);
}

TEST(DisplayErrors, InvalidArgumentsStopWithAMessage) {
    auto d = std::make_unique<Display>();
    EXPECT_EXIT(setTextRows(*d, 80, 30), ::testing::ExitedWithCode(70), "setTextRows.*30");
    EXPECT_EXIT(setScreenPages(*d, 2, 0), ::testing::ExitedWithCode(70), "setScreenPages.*2");
    EXPECT_EXIT(clearScreen(*d, 3), ::testing::ExitedWithCode(70), "clearScreen.*3");
    EXPECT_EXIT(setColor(*d, 16), ::testing::ExitedWithCode(70), "setColor.*16");
}

}  // namespace
