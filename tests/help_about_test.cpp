// The help page and the about page.
#include <gtest/gtest.h>

#include "tests/page_checks.h"
#include "tests/screens_run.h"

namespace {

// Whichever way the page was reached and whatever keys it ignored.
TEST(HelpPage, EveryLineAtItsPlaceAndNothingElse) {
    for (const char* keys : {"x 3", "x 2 3", "x 3 1 2 3 4"}) {
        auto run = runScript(keys);
        const Display& d = *run->d;
        SCOPED_TRACE(keys);
        ASSERT_EQ(d.screen.shownPage, 0);
        EXPECT_TRUE(matchesGoldenPage(d, 0, "help.txt"));
        EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));  // the menu's rectangle is gone
    }
}

// The letters that look alike in the two alphabets, by their bytes.
TEST(HelpPage, LookAlikeLettersAreTheRightOnes) {
    auto run = runScript("x 3");
    const Display& d = *run->d;
    EXPECT_EQ(cellCharacter(d, 0, 24, 27), 0x95);  // Cyrillic Х
    EXPECT_EQ(cellCharacter(d, 0, 24, 57), 0x93);  // Cyrillic У
    EXPECT_EQ(cellCharacter(d, 0, 31, 39), 0x80);  // Cyrillic А
    EXPECT_EQ(cellCharacter(d, 0, 32, 38), 0x82);  // Cyrillic В
    EXPECT_EQ(cellCharacter(d, 0, 29, 64), 'C');   // Latin, in Alpha(C)
    EXPECT_EQ(cellCharacter(d, 0, 30, 53), 'M');   // Latin
}

// Rows 21 and 22 thank in the program's own words.
TEST(AboutPage, EveryLineAtItsPlaceAndNothingElse) {
    for (const char* keys : {"x 2", "x 2 1 2 4"}) {
        auto run = runScript(keys);
        const Display& d = *run->d;
        SCOPED_TRACE(keys);
        ASSERT_EQ(d.screen.shownPage, 0);
        EXPECT_TRUE(matchesGoldenPage(d, 0, "about.txt", {21, 22}));
        EXPECT_EQ(cellCharacter(d, 0, 14, 65), 0x95);  // Cyrillic Х
        EXPECT_EQ(cellCharacter(d, 0, 14, 69), 0x93);  // Cyrillic У
        EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
    }
}

// The about page is yellow even when the menu was reached from a frame that printed in grey.
TEST(AboutPage, YellowAfterTheSimulation) {
    auto run = runScript("x 1 2:m x 2", 4);
    ASSERT_EQ(screenOf(*run), Screen::about);
    EXPECT_EQ(coloursOf(*run->d, 0), (std::set<int>{0, 14}));
}

}  // namespace
