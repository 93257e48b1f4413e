// The title screen and the main menu, and the ways between them, the pages and the frames.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/page_checks.h"
#include "tests/screens_run.h"

namespace {

struct Route {
    const char* keys;
    Screen endsOn;
};

void PrintTo(const Route& route, std::ostream* os) {
    *os << '"' << route.keys << "\" ends on the " << screenName(route.endsOn);
}

// The keys with an underscore for each space, or "none".
std::string routeName(const ::testing::TestParamInfo<Route>& info) {
    std::string name = *info.param.keys ? info.param.keys : "none";
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

class Navigation : public ::testing::TestWithParam<Route> {};

TEST_P(Navigation, EndsOnTheScreen) {
    const Route route = GetParam();
    auto run = runScript(route.keys, 5);
    EXPECT_STREQ(screenName(screenOf(*run)), screenName(route.endsOn)) << '"' << route.keys << '"';
}

INSTANTIATE_TEST_SUITE_P(TitleMenu, Navigation, ::testing::Values(
    Route{"", Screen::title},
    Route{"x", Screen::menu},
    Route{"f1", Screen::menu},      // a key without a character leaves the title too
    Route{"space", Screen::menu},
    Route{"x 1", Screen::simulation},
    Route{"x 2", Screen::about},
    Route{"x 3", Screen::help},
    Route{"x 4", Screen::ended},
    Route{"x 0 5 m space M f1 q", Screen::menu},  // only "1" … "4" act in the menu
    Route{"x 3 1 2 3 4 space f1", Screen::help},  // only "0" leaves the help page
    Route{"x 3 0", Screen::menu},
    Route{"x 3 0 1", Screen::simulation},
    Route{"x 2 1 2 4 space f1", Screen::about},   // only "0" and "3" leave the about page
    Route{"x 2 0", Screen::menu},
    Route{"x 2 3", Screen::help},
    Route{"x 2 3 0", Screen::menu},               // from help to the menu, not back to about
    Route{"x 2 3 0 1", Screen::simulation},
    Route{"x 2 0 3 0 2 3 0 2 0 1", Screen::simulation},
    Route{"x 2 3 0 4", Screen::ended},
    Route{"x 1 m", Screen::title},
    Route{"x 1 m x", Screen::menu},
    Route{"x 1 m x 1", Screen::simulation},
    Route{"x 1 m x 3 0 1", Screen::simulation},
    Route{"x 1 q", Screen::ended},
    Route{"x 1 Q M H", Screen::simulation}),      // upper case navigates nowhere
    routeName);

TEST(TitleMenu, TitleIsYellowTwentyFiveRowTextOnBlack) {
    auto run = runScript("");
    const Display& d = *run->d;
    EXPECT_EQ(d.screen.textRows, 25);
    EXPECT_EQ(d.screen.shownPage, 0);
    EXPECT_TRUE(matchesGoldenPage(d, 0, "title.txt", {2}));  // row 2: the credit line in the program's words
    // The credit line in its 8 × 14 cells: x 184 … 423, y 14 … 27, and nothing beside it.
    EXPECT_EQ(coloursIn(d, 0, 184, 14, 423, 27), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursIn(d, 0, 0, 14, 183, 27), std::set<int>{0});
    EXPECT_EQ(coloursIn(d, 0, 424, 14, 639, 27), std::set<int>{0});
    EXPECT_EQ(coloursIn(d, 0, 240, 126, 351, 139), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursIn(d, 0, 208, 252, 383, 265), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursOf(d, 1), std::set<int>{0});
}

TEST(TitleMenu, TitleAndMenuRectanglesAreYellowOutlines) {
    struct Case {
        const char* keys;
        int left, top, right, bottom;  // the outline, one pixel outside the view
    };
    for (const Case& c : {Case{"", 199, 39, 391, 271}, Case{"x", 149, 39, 491, 271}}) {
        auto run = runScript(c.keys);
        const Display& d = *run->d;
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(coloursIn(d, 0, c.left, c.top, c.right, c.top), std::set<int>{14});
        EXPECT_EQ(coloursIn(d, 0, c.left, c.bottom, c.right, c.bottom), std::set<int>{14});
        EXPECT_EQ(coloursIn(d, 0, c.left, c.top, c.left, c.bottom), std::set<int>{14});
        EXPECT_EQ(coloursIn(d, 0, c.right, c.top, c.right, c.bottom), std::set<int>{14});
        EXPECT_EQ(pixelAt(d, 0, c.left + 1, c.top + 1), 0);  // no fill
    }
}

TEST(TitleMenu, MenuItemsInFortyThreeRowText) {
    auto run = runScript("x");
    const Display& d = *run->d;
    EXPECT_EQ(d.screen.textRows, 43);
    EXPECT_TRUE(matchesGoldenPage(d, 0, "menu.txt"));
    EXPECT_EQ(cellCharacter(d, 0, 10, 27), 'C');   // Latin
    EXPECT_EQ(cellCharacter(d, 0, 12, 27), 0x8E);  // Cyrillic О
    // The items in 8 × 8 cells from x 192 on; everything yellow on black.
    EXPECT_EQ(coloursIn(d, 0, 192, 72, 423, 79), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursIn(d, 0, 192, 120, 247, 127), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
}

// Back from a page, and from the simulation, the menu stands alone on a cleared screen.
TEST(TitleMenu, MenuIsRedrawnOnAClearedScreen) {
    for (const char* keys : {"x 3 0", "x 2 0", "x 2 3 0", "x 1 m x"}) {
        auto run = runScript(keys, 3);
        const Display& d = *run->d;
        SCOPED_TRACE(keys);
        ASSERT_EQ(screenOf(*run), Screen::menu);
        for (int row = 1; row <= 43; ++row)
            if (row != 10 && row != 12 && row != 14 && row != 16) {
                EXPECT_TRUE(rowEmpty(d, 0, row)) << row;
            }
        EXPECT_EQ(coloursIn(d, 0, 0, 272, 639, 349), std::set<int>{0});  // below the rectangle
        EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
    }
}

TEST(TitleMenu, TitleFromTheSimulationBlanksBothPages) {
    auto run = runScript("x 1 3:m", 5);
    const Display& d = *run->d;
    ASSERT_EQ(screenOf(*run), Screen::title);
    EXPECT_EQ(run->result.frames, 3);
    EXPECT_EQ(d.screen.shownPage, 0);
    EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
    EXPECT_EQ(coloursOf(d, 1), std::set<int>{0});
}

// The title, the menu and the pages write only the key: the frames go on from where they were.
TEST(TitleMenu, SimulationResumesUntouched) {
    for (const char* keys : {"x 1 3:m x 1", "x 1 3:m f1 2 3 0 3 0 2 0 1"}) {
        SCOPED_TRACE(keys);
        std::vector<double> before;
        int activePage = -1, visiblePage = -1;
        auto run = runScript(keys, 3, [&](ScreensRun& r, long frame) {
            if (frame != 3) return;
            before = simulationValues(*r.s);
            activePage = r.s->activePage;
            visiblePage = r.s->visiblePage;
        });
        EXPECT_EQ(run->result.ending, RunEnding::framesDone);
        EXPECT_EQ(run->result.frames, 3);
        EXPECT_EQ(run->s->keyPressed, "1");
        EXPECT_EQ(simulationValues(*run->s), before);
        EXPECT_EQ(run->s->activePage, activePage);
        EXPECT_EQ(run->s->visiblePage, visiblePage);

        // Three frames later the screen is the one a run without the detour shows: six steps of
        // 30 degrees (one frame a second is estimated until the 20th frame) give 3.1413613 radians,
        // 179.99 degrees, which the data window prints in whole degrees, a space after the number.
        auto longer = runScript(keys, 6);
        auto straight = runScript("x 1", 6);
        ASSERT_EQ(longer->result.ending, RunEnding::framesDone);
        ASSERT_EQ(longer->result.frames, 6);
        const Display& d = *longer->d;
        EXPECT_TRUE(textStandsAt(d, d.screen.drawPage, 3, 1, " Fi= 179 "));
        EXPECT_TRUE(textStandsAt(d, d.screen.drawPage, 9, 1, CP866("Текущие параметры")));
        EXPECT_EQ(d.screen.shownPage, straight->d->screen.shownPage);
        for (int page : {0, 1})
            EXPECT_TRUE(samePage(d, page, *straight->d, page)) << "page " << page << " against the run without the detour";
    }
}

TEST(TitleMenu, ExitItemEndsTheProgramWithStatusZero) {
    for (const char* keys : {"x 4", "x 1 2:m x 4"}) {
        auto run = runScript(keys, 5);
        SCOPED_TRACE(keys);
        EXPECT_EQ(run->result.ending, RunEnding::programEnded);
        EXPECT_EQ(run->result.status, 0);
        EXPECT_EQ(run->host.nextKey, run->host.script.size());
    }
}

// "q" is acted on at the very end of the frame that read it: the frame runs to its graphs as
// any other frame would.
TEST(TitleMenu, QuitEndsTheProgramAfterTheWholeFrame) {
    long lastSeen = 0;
    auto quit = runScript("x 1 3:q", 10, [&](ScreensRun&, long frame) { lastSeen = frame; });
    EXPECT_EQ(quit->result.ending, RunEnding::programEnded);
    EXPECT_EQ(quit->result.status, 0);
    EXPECT_EQ(quit->result.frames, 3);
    EXPECT_EQ(lastSeen, 3);
    EXPECT_EQ(quit->s->keyPressed, "q");

    auto plain = runScript("x 1", 3);
    EXPECT_EQ(simulationValues(*quit->s), simulationValues(*plain->s));
}

}  // namespace
