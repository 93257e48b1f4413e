// The screens in each language beside Russian: the words change, and nothing else does. Each
// screen is run in Russian and in every other language of SCREEN_LANGUAGES on the same keys and
// clock, and the translated page is read against the Russian one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/page_checks.h"
#include "tests/screens_run.h"

namespace {

struct LanguageCase {
    const char* name;
    const char* keys;
    long frames;
    bool drawnPage;  // the page the last frame drew on, not the page shown
};

const LanguageCase SCREEN_CASES[] = {
    {"title", "", 0, false},
    {"menu", "x", 0, false},
    {"help", "x 3", 0, false},
    {"about", "x 2", 0, false},
    {"overlay_first_frame", "x 1 1:h", 5, false},
    {"overlay_turning_cam", "x 1 100:h", 200, false},
    {"velocities", "x 1", 1, true},
    {"accelerations", "x 1 g", 1, true},
    {"turning_cam", "x 1 40:space 41:+ 42:g", 120, true},
};

// Every language of the screens but Russian, the program's own that the others are read against.
std::vector<ScreenLanguage> translatedLanguages() {
    std::vector<ScreenLanguage> languages;
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES)
        if (named.language != ScreenLanguage::russian) languages.push_back(named.language);
    return languages;
}

using ScreenInLanguage = std::tuple<LanguageCase, ScreenLanguage>;

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

// Found by the tests' printing of a parameter, beside the enum in the global namespace.
void PrintTo(ScreenLanguage language, std::ostream* os) { *os << screenLanguageName(language); }

namespace {

std::string caseName(const ::testing::TestParamInfo<ScreenInLanguage>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::string(screenLanguageName(std::get<1>(info.param)));
}

struct BothLanguages : ::testing::TestWithParam<ScreenInLanguage> {
    std::unique_ptr<ScreensRun> russian, translated;
    int page = 0;

    void SetUp() override {
        const LanguageCase& c = std::get<0>(GetParam());
        russian = runScriptIn(ScreenLanguage::russian, c.keys, c.frames);
        translated = runScriptIn(std::get<1>(GetParam()), c.keys, c.frames);
        page = c.drawnPage ? translated->d->screen.drawPage : translated->d->screen.shownPage;
        ASSERT_EQ(translated->result.ending, russian->result.ending);
        ASSERT_EQ(translated->result.frames, russian->result.frames);
        ASSERT_EQ(translated->d->screen.textRows, russian->d->screen.textRows);
        ASSERT_EQ(translated->d->screen.shownPage, russian->d->screen.shownPage);
        ASSERT_EQ(translated->d->screen.drawPage, russian->d->screen.drawPage);
    }
    const Display& ru() const { return *russian->d; }
    const Display& other() const { return *translated->d; }
    // The character of the cell that holds pixel (x, y), 0 where none stands or below the grid.
    static int characterOver(const Display& d, int page, int x, int y) {
        const int row = y / cellHeight(d) + 1;
        return row > d.screen.textRows ? 0 : cellCharacter(d, page, row, x / 8 + 1);
    }
};

// The English texts go through the same code-page-866 font as plain ASCII.
TEST(EnglishScreens, EveryCharacterIsAscii) {
    for (const LanguageCase& c : SCREEN_CASES) {
        auto run = runScriptIn(ScreenLanguage::english, c.keys, c.frames);
        const Display& d = *run->d;
        const int page = c.drawnPage ? d.screen.drawPage : d.screen.shownPage;
        for (int row = 1; row <= d.screen.textRows; ++row)
            for (int column = 1; column <= TEXT_COLUMNS; ++column)
                EXPECT_LT(cellCharacter(d, page, row, column), 0x80) << c.name << ": row " << row << ", column " << column;
    }
}

// Frames, rectangles, curves and the cam stand as they do in Russian: every pixel outside the
// cells that hold a character in either language is the same.
TEST_P(BothLanguages, ThePictureBesideTheTextIsTheSame) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (characterOver(ru(), page, x, y) != 0 || characterOver(other(), page, x, y) != 0) continue;
            ASSERT_EQ(pixelAt(other(), page, x, y), pixelAt(ru(), page, x, y)) << "pixel " << x << "," << y;
        }
}

// Each translated text stands in a row where a Russian one does, in the colours of that row's
// Russian text.
TEST_P(BothLanguages, EachRowsTextInTheColoursOfTheRussian) {
    const int height = cellHeight(other());
    for (int row = 1; row <= other().screen.textRows; ++row) {
        std::set<int> russianColours, translatedColours;
        for (int y = (row - 1) * height; y < row * height; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (characterOver(ru(), page, x, y) != 0) russianColours.insert(pixelAt(ru(), page, x, y));
                if (characterOver(other(), page, x, y) != 0) translatedColours.insert(pixelAt(other(), page, x, y));
            }
        for (int colour : translatedColours)
            EXPECT_TRUE(russianColours.count(colour)) << "row " << row << ": colour " << colour;
    }
}

// Where a translated text is longer than the Russian one, the cells it takes beyond it held
// nothing but black in Russian: it runs into no frame, no picture and no other text.
TEST_P(BothLanguages, NoLongerTextCoversWhatTheRussianScreenShows) {
    const int height = cellHeight(other());
    for (int row = 1; row <= other().screen.textRows; ++row)
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            if (cellCharacter(other(), page, row, column) == 0 || cellCharacter(ru(), page, row, column) != 0) continue;
            for (int y = (row - 1) * height; y < row * height; ++y)
                for (int x = (column - 1) * 8; x < column * 8; ++x) {
                    const int shown = pixelAt(ru(), page, x, y);
                    ASSERT_TRUE(shown == 0 || shown == pixelAt(other(), page, x, y))
                        << "row " << row << ", column " << column << " covers colour " << shown << " at pixel " << x
                        << "," << y;
                }
        }
}

// A text too long for the rest of its row would start on the next one; a translated text begins
// where a Russian one does, and only grows or shrinks at its end.
TEST_P(BothLanguages, EachTextStartsWhereARussianOneDoes) {
    for (int row = 1; row <= other().screen.textRows; ++row)
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const bool starts = cellCharacter(other(), page, row, column) != 0 &&
                                (column == 1 || cellCharacter(other(), page, row, column - 1) == 0);
            if (!starts) continue;
            EXPECT_NE(cellCharacter(ru(), page, row, column), 0) << "row " << row << ", column " << column;
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, BothLanguages,
                         ::testing::Combine(::testing::ValuesIn(SCREEN_CASES),
                                            ::testing::ValuesIn(translatedLanguages())),
                         caseName);

// The English pages whichever way they were reached.
TEST(EnglishPages, AsTheirGoldenFiles) {
    const struct {
        const char* keys;
        long frames;
        const char* golden;
    } cases[] = {
        {"", 0, "title.en.txt"},
        {"x", 0, "menu.en.txt"},
        {"x 1 20:m x", 30, "menu.en.txt"},
        {"x 3", 0, "help.en.txt"},
        {"x 2 3", 0, "help.en.txt"},
        {"x 2", 0, "about.en.txt"},
        // "h" in the first frame labels the page shown during it, still blank.
        {"x 1 1:h", 5, "overlay.en.txt"},
    };
    for (const auto& c : cases) {
        auto run = runScriptIn(ScreenLanguage::english, c.keys, c.frames);
        EXPECT_TRUE(matchesGoldenPage(*run->d, run->d->screen.shownPage, c.golden)) << c.keys;
    }
}

// The data window's words in English, each where the Russian word stands.
TEST(EnglishDataWindow, WordsInTheirPlaces) {
    const struct {
        const char* keys;
        int row, column;
        const char* text;
    } cases[] = {
        {"x 1", 4, 10, "deg/sec"},
        {"x 1", 9, 1, "Current values"},
        {"x 1", 30, 10, "Velocity"},
        {"x 1 g", 30, 10, "Acceleration"},
        {"x 1 g 2:g", 30, 10, "Velocity"},
    };
    for (const auto& c : cases) {
        auto run = runScriptIn(ScreenLanguage::english, c.keys, 2);
        const Display& d = *run->d;
        EXPECT_TRUE(textStandsAt(d, d.screen.drawPage, c.row, c.column, c.text)) << c.keys << ": " << c.text;
    }
}

// The values and their names read the same in both languages, in a run whose numbers have moved
// away from the start: only the unit of dfi and the heading of the results are words.
TEST(EnglishDataWindow, NamesAndNumbersAsInRussian) {
    const char* keys = "x 1 10:space 11:+ 12:+ 30:g";
    auto russian = runScriptIn(ScreenLanguage::russian, keys, 90);
    auto english = runScriptIn(ScreenLanguage::english, keys, 90);
    const int page = english->d->screen.drawPage;
    for (int row = 1; row <= 17; ++row) {
        if (row == 9) continue;
        const std::size_t length = row == 4 ? 8 : TEXT_COLUMNS;  // " dfi= 30", then the unit
        EXPECT_EQ(textAt(*english->d, page, row, 1, length), textAt(*russian->d, page, row, 1, length)) << "row " << row;
    }
}

// What the English screens tell the user to press is what acts: each instruction stands where it
// is read, and its key, pressed there, leads where the instruction says (the keys act the same
// in both languages, so the Russian run tells the screen reached).
TEST(EnglishScreens, EachInstructionNamesTheKeyThatActs) {
    const struct {
        const char* keys;  // to the screen that shows the instruction
        int row, column;
        const char* text;
        const char* key;  // the key the text names
        long frames;
        Screen leadsTo;
    } cases[] = {
        {"", 19, 27, "Press any key to begin", "x", 0, Screen::menu},
        {"x", 10, 25, "1.With a horizontal rocker", "1", 1, Screen::simulation},
        {"x", 12, 25, "2.About the program...", "2", 0, Screen::about},
        {"x", 14, 25, "3.Help on using the program", "3", 0, Screen::help},
        {"x", 16, 25, "4.Exit", "4", 0, Screen::ended},
        {"x 3", 35, 1, "To return to the menu, press '0'", "0", 0, Screen::menu},
        {"x 2", 30, 1, "To return to the menu, press '0'", "0", 0, Screen::menu},
        {"x 2", 16, 38, "(press '3' to open the help).", "3", 0, Screen::help},
    };
    for (const auto& c : cases) {
        auto english = runScriptIn(ScreenLanguage::english, c.keys, 0);
        const Display& d = *english->d;
        EXPECT_TRUE(textStandsAt(d, d.screen.shownPage, c.row, c.column, c.text)) << c.keys << ": " << c.text;
        const std::string onwards = std::string(c.keys) + " " + c.key;
        auto russian = runScriptIn(ScreenLanguage::russian, onwards, c.frames);
        EXPECT_STREQ(screenName(screenOf(*russian)), screenName(c.leadsTo)) << c.text;
    }
}

// The overlay names the keys of the simulation and how to leave it.
TEST(EnglishScreens, TheOverlayNamesTheSimulationsKeys) {
    auto overlay = runScriptIn(ScreenLanguage::english, "x 1 1:h", 5);
    const Display& d = *overlay->d;
    const struct {
        int row, column;
        const char* text;
    } cases[] = {
        {17, 1, "Space - select the parameter"},
        {19, 1, "+/- - increase/decrease the underlined parameter"},
        {20, 1, "g -graph window switch: velocity/acceleration"},
        {41, 50, "Press Space to return"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(textStandsAt(d, d.screen.shownPage, c.row, c.column, c.text)) << c.text;
}

}  // namespace
