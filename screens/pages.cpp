#include "screens/pages.h"

#include "screens/placed_text.h"
#include "screens/screen_texts.h"

namespace {

constexpr int YELLOW = 14;

// The help page, in printing order; the return hint follows, placed by its row alone.
void printHelpLines(Display& d) {
    static constexpr TextPlace LINE_PLACES[] = {
        {10, 23}, {12, 22},                                // the windows
        {13, 20}, {14, 20}, {15, 23}, {16, 20},            // … each of the three
        {18, 20}, {20, 20}, {21, 20}, {22, 20},            // the keys
        {23, 20}, {24, 20},                                // the curves' colours
        {26, 23}, {27, 20}, {28, 20}, {29, 20}, {30, 20},  // the parameters
        {31, 20}, {32, 20},                                // … and the two scales
    };
    const ScreenTexts& texts = screenTexts(d);
    printPlacedTexts(d, LINE_PLACES, texts.help);
    locate(d, 35);  // the column is 1, where the last line end left it
    printText(d, texts.helpReturn, true);
}

// The about page. The second line is too long for its column and so starts on the next row;
// the others follow each other, the empty ones leaving a row free.
void printAboutLines(Display& d) {
    const ScreenTexts& texts = screenTexts(d);
    locate(d, 11, 22);
    printText(d, texts.aboutName, true);
    locate(d, 12, 22);
    printText(d, texts.aboutFirst, true);
    for (std::string_view text : texts.aboutFollowing) printText(d, text, true);
}

}  // namespace

void showHelp(SimState& s, Display& d) {
    setScreenPages(d);
    clearScreen(d, 0);
    ScreenLanguage drawnIn = d.language;
    do {
        if (languageChanged(d, drawnIn)) clearScreen(d, 0);
        printHelpLines(d);
        s.keyPressed = readKey(d);
    } while (s.keyPressed != "0");
}

void showAbout(SimState& s, Display& d) {
    clearScreen(d, 0);
    ScreenLanguage drawnIn = d.language;
    do {
        if (languageChanged(d, drawnIn)) clearScreen(d, 0);
        setColor(d, YELLOW);
        printAboutLines(d);
        s.keyPressed = readKey(d);
    } while (s.keyPressed != "0" && s.keyPressed != "3");
}
