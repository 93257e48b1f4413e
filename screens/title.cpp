#include "screens/title.h"

#include "display/draw.h"
#include "screens/pages.h"
#include "screens/placed_text.h"
#include "screens/screen_texts.h"

namespace {

constexpr int YELLOW = 14;
constexpr int NO_FILL = -1;
constexpr int ABSOLUTE = -1;

// One pass of the title: the texts are printed anew on every pass, so the screen stays as it is.
void drawTitle(Display& d) {
    setColor(d, YELLOW);
    const ScreenTexts& texts = screenTexts(d);
    locate(d, 2, 24);
    printText(d, texts.credit, true);
    setView(d, 200, 40, 390, 270, NO_FILL, YELLOW, ABSOLUTE);
    locate(d, 10, 31);
    printText(d, texts.name, true);
    locate(d, 19, 27);
    printText(d, texts.pressAnyKey, true);
}

// One pass of the menu. The text colour is the title's yellow, which no page changes.
void drawMenu(Display& d) {
    setTextRows(d, 80, 43);  // resets the display only on the first pass after the 25-row title
    setView(d, 150, 40, 490, 270, NO_FILL, YELLOW, ABSOLUTE);
    static constexpr TextPlace ITEM_PLACES[] = {{10, 25}, {12, 25}, {14, 25}, {16, 25}};
    printPlacedTexts(d, ITEM_PLACES, screenTexts(d).menu);
}

}  // namespace

void showTitle(SimState& s, Display& d) {
    setScreenPages(d);
    setTextRows(d, 80, 25);
    ScreenLanguage drawnIn = d.language;
    do {
        if (languageChanged(d, drawnIn)) clearScreen(d, 0);
        drawTitle(d);
        s.keyPressed = readKey(d);
    } while (s.keyPressed.empty());
    showMenu(s, d);
}

// Returns only on "1"; every visit from a page starts on a cleared screen.
void showMenu(SimState& s, Display& d) {
    for (;;) {
        clearScreen(d, 0);
        ScreenLanguage drawnIn = d.language;
        for (;;) {
            if (languageChanged(d, drawnIn)) clearScreen(d, 0);
            drawMenu(d);
            s.keyPressed = readKey(d);
            if (s.keyPressed == "1") return;
            if (s.keyPressed == "3") {
                showHelp(s, d);
                break;
            }
            if (s.keyPressed == "4") endProgram(d);
            if (s.keyPressed == "2") {
                showAbout(s, d);
                if (s.keyPressed == "3") showHelp(s, d);
                break;
            }
        }
    }
}
