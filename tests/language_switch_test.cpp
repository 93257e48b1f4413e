// A change of the screens' language while a screen waits (the page's language button): the screen
// is drawn whole again, pixel for pixel and cell for cell as the program draws it in that language
// from the start, with no tail of a longer text of the other language.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "tests/screens_run.h"

namespace {

// More than the scripts' frames: each run ends where its last key leaves it waiting.
constexpr long FRAMES = 100;

struct Switch {
    const char* screen;
    // The keys to the screen, then one more that it ignores, before which the language changes.
    const char* keys;
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.screen << " (\"" << s.keys << "\")"; }

// The run of the keys in one language, switched to another just before its last key.
std::unique_ptr<ScreensRun> runSwitched(ScreenLanguage from, ScreenLanguage to, const char* script) {
    auto run = std::make_unique<ScreensRun>();
    run->d->language = from;
    KeyScriptResult keys = parseKeyScript(script);
    EXPECT_EQ(keys.error, "") << script;
    run->host.script = keys.keys;
    ScreensRun& r = *run;
    r.host.beforeWaitingKey = [&r, to] {
        if (r.host.nextKey + 1 == r.host.script.size()) r.d->language = to;
    };
    r.result = runHeadless(*r.d, *r.s, r.host, FRAMES, {});
    return run;
}

// The first pixel or cell of the shown pages that differs, or "".
std::string firstDifference(const Display& got, const Display& expected) {
    const int a = got.screen.shownPage, b = expected.screen.shownPage;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (pixelAt(got, a, x, y) != pixelAt(expected, b, x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(pixelAt(got, a, x, y)) +
                       ", the program's own " + std::to_string(pixelAt(expected, b, x, y));
    // A blank printed over a longer word reads as a cell never printed: both are shown blank.
    const auto readCell = [](const Display& d, int page, int row, int column) {
        const std::uint8_t c = cellCharacter(d, page, row, column);
        return c == ' ' ? std::uint8_t{0} : c;
    };
    for (int row = 1; row <= MAX_TEXT_ROWS; ++row)
        for (int column = 1; column <= TEXT_COLUMNS; ++column)
            if (readCell(got, a, row, column) != readCell(expected, b, row, column))
                return "cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
    return "";
}

class LanguageSwitch : public ::testing::TestWithParam<Switch> {};

TEST_P(LanguageSwitch, DrawsTheScreenAsTheProgramDoesInTheNewLanguage) {
    const Switch s = GetParam();
    for (const auto& [from, to] : {std::pair{ScreenLanguage::russian, ScreenLanguage::english},
                                  std::pair{ScreenLanguage::english, ScreenLanguage::russian}}) {
        const auto switched = runSwitched(from, to, s.keys);
        const auto own = runScriptIn(to, s.keys, FRAMES);
        EXPECT_EQ(firstDifference(*switched->d, *own->d), "")
            << s.screen << " switched to " << screenLanguageName(to) << " after \"" << s.keys << '"';
    }
}

// The help overlay's frozen frame is the same in both runs: the virtual clock is the script's. (The
// title leaves on any key, so that no key can be given to it after a switch here.)
INSTANTIATE_TEST_SUITE_P(WaitingScreens, LanguageSwitch, ::testing::Values(
    Switch{"menu", "x f1"},
    Switch{"help page", "x 3 f1"},
    Switch{"about page", "x 2 f1"},
    Switch{"overlay over the velocities", "x 1 40:h f1"},
    Switch{"overlay over the accelerations", "x 1 30:g 40:h f1"},
    Switch{"overlay with dfi chosen", "x 1 20:space 30:+*3 40:h f1"}));

}  // namespace
