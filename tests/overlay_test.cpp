// The in-run help overlay: the last complete picture, labelled in white, until Space.
#include <gtest/gtest.h>

#include "display/present.h"
#include "tests/page_checks.h"
#include "tests/screens_run.h"

namespace {

// "h" is read in frame 3, which drew on page 0 while page 1, drawn in frame 2, was shown. Each
// frame's page is painted over in a colour of its own, so that the pictures differ in every pixel
// from black and from each other.
struct OverlayUp : ::testing::Test {
    std::unique_ptr<std::uint8_t[]> pictureBefore{new std::uint8_t[SCREEN_WIDTH * SCREEN_HEIGHT]};
    std::vector<double> stateBefore;
    std::unique_ptr<ScreensRun> run;

    void SetUp() override {
        run = runScript("x 1 3:h q m h f1", 10, [this](ScreensRun& r, long frame) {
            fillRect(*r.d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 4 + static_cast<int>(frame));
            if (frame == 2) unpackPage(r.d->pixels[1], pictureBefore.get());
            if (frame == 3) stateBefore = simulationValues(*r.s);
        });
        ASSERT_EQ(run->result.ending, RunEnding::scriptExhausted);
        ASSERT_EQ(run->result.frames, 3);
    }
};

// The fill after each frame forgot the picture's text, so the cells that hold a character are
// the labels' own.
TEST_F(OverlayUp, LabelsStandOnTheLastCompletePicture) {
    const Display& d = *run->d;
    EXPECT_EQ(d.screen.shownPage, 1);
    EXPECT_EQ(d.screen.drawPage, 0);
    EXPECT_TRUE(matchesGoldenPage(d, 1, "overlay.txt"));
    EXPECT_EQ(cellCharacter(d, 1, 35, 24), 'Y');   // Latin
    EXPECT_EQ(cellCharacter(d, 1, 36, 24), 'X');   // Latin
    EXPECT_EQ(cellCharacter(d, 1, 8, 50), 0x80);   // Cyrillic А
    EXPECT_EQ(cellCharacter(d, 1, 8, 70), 0x82);   // Cyrillic В

    // White on black in the labels' cells, the picture before everywhere else.
    int changed = 0, notWhiteOnBlack = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int p = pixelAt(d, 1, x, y);
            if (y / 8 < MAX_TEXT_ROWS && cellCharacter(d, 1, y / 8 + 1, x / 8 + 1) != 0)
                notWhiteOnBlack += p != 0 && p != 15;
            else
                changed += p != pictureBefore[y * SCREEN_WIDTH + x];
        }
    // And every letter shows: a cell with a character other than a space has white pixels.
    int unseen = 0;
    for (int row = 1; row <= MAX_TEXT_ROWS; ++row)
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const int c = cellCharacter(d, 1, row, column);
            const int left = 8 * (column - 1), top = 8 * (row - 1);
            if (c != 0 && c != ' ') unseen += !coloursIn(d, 1, left, top, left + 7, top + 7).count(15);
        }
    EXPECT_EQ(notWhiteOnBlack, 0);
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(changed, 0);
}

TEST_F(OverlayUp, PageJustDrawnIsCleared) {
    const Display& d = *run->d;
    EXPECT_EQ(coloursIn(d, 0, 0, 0, 639, 335), std::set<int>{0});
    EXPECT_EQ(coloursIn(d, 0, 0, 240, 180, 340), std::set<int>{0});  // the graph window's view
    for (int row = 1; row <= 42; ++row) EXPECT_TRUE(rowEmpty(d, 0, row)) << row;
}

// Every key but Space is read and dropped while the overlay waits: the navigation keys, the
// editing keys, control characters and keys without a character. Nothing moves meanwhile, and
// after Space the dropped key has not been acted on ("q" would end the run, "m" show the title).
TEST(Overlay, EveryKeyButSpaceIsDiscarded) {
    const char* const discarded[] = {"enter", "esc", "tab", "backspace", "q", "m", "h", "g", "5", "+",
                                     "-", "1", "0", "Q", "H", "ж", "f1", "f12", "up", "left"};
    for (const std::string key : discarded) {
        SCOPED_TRACE("key " + key);
        std::vector<double> stateBefore;
        auto up = runScript("x 1 3:h " + key, 10, [&](ScreensRun& r, long frame) {
            if (frame == 3) stateBefore = simulationValues(*r.s);
        });
        EXPECT_EQ(up->result.ending, RunEnding::scriptExhausted) << "the overlay did not wait on after the key";
        EXPECT_EQ(up->result.frames, 3);
        EXPECT_EQ(up->host.nextKey, up->host.script.size()) << "the key was not read";
        EXPECT_TRUE(textStandsAt(*up->d, up->d->screen.shownPage, 41, 50, CP866("Для возврата нажмите пробел")));
        EXPECT_TRUE(simulationValues(*up->s) == stateBefore) << "the simulation moved while the overlay was up";

        auto resumed = runScript("x 1 3:h " + key + " space", 5);
        EXPECT_EQ(resumed->result.ending, RunEnding::framesDone) << "the dropped key was acted on after Space";
        EXPECT_EQ(resumed->result.frames, 5);
    }
}

TEST(Overlay, SpaceResumesTheFramesFromTheLabelledPicture) {
    std::vector<double> stateBefore;
    int shownInFrame4 = -1;
    bool labelsShownInFrame4 = false;
    auto run = runScript("x 1 3:h q m h space", 6, [&](ScreensRun& r, long frame) {
        if (frame == 3) stateBefore = simulationValues(*r.s);
        if (frame != 4) return;
        shownInFrame4 = r.d->screen.shownPage;
        labelsShownInFrame4 = textStandsAt(*r.d, shownInFrame4, 41, 50, CP866("Для возврата нажмите пробел"));
    });
    EXPECT_EQ(run->result.ending, RunEnding::framesDone);
    EXPECT_EQ(run->result.frames, 6);
    EXPECT_EQ(shownInFrame4, 1);
    EXPECT_TRUE(labelsShownInFrame4);

    auto stopped = runScript("x 1 3:h space", 3);
    EXPECT_EQ(stopped->result.ending, RunEnding::framesDone);
    EXPECT_EQ(stopped->s->keyPressed, " ");
    EXPECT_EQ(simulationValues(*stopped->s), stateBefore);
}

}  // namespace
