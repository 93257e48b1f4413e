#include "screens/overlay.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "screens/placed_text.h"
#include "screens/screen_texts.h"

namespace {

// Printed over the last complete picture, white on black, each where it names a window.
constexpr TextPlace LABEL_PLACES[] = {
    {35, 45}, {36, 46},  // the cam window, low
    {1, 1},   {2, 1},    // the data window, above it
    {28, 1},  {29, 2},   // the graph window, above it
    {17, 1},  {18, 1},   // the keys, in the data window below its key lines
    {19, 1},  {20, 1},   // … reaching into the cam window
    {3, 31},             // the data window, its right part
    {4, 31},  {5, 31},  {6, 31}, {7, 31}, {8, 31}, {8, 52},  // the parameters, into the cam window
    {35, 24}, {36, 24},  // the curves' colours, right of the graph window
    {41, 50},            // the return, at the bottom of the cam window
};

// The labelled page before its labels, for the labels of another language put over it when the
// host changes the screens' language while the overlay is shown.
struct UnlabelledPage {
    std::uint8_t pixels[PAGE_BYTES];
    std::uint8_t cells[MAX_TEXT_ROWS * TEXT_COLUMNS];
};

void keepPage(const Display& d, int page, UnlabelledPage& kept) {
    std::memcpy(kept.pixels, d.pixels[page], sizeof kept.pixels);
    std::memcpy(kept.cells, d.cells[page], sizeof kept.cells);
}

// The kept page back on the page labelled and shown, its frame's words and the labels in the
// display's language.
void relabel(const SimState& s, Display& d, FrameWords frameWords, const UnlabelledPage& kept, int labelled,
             int other) {
    std::memcpy(d.pixels[labelled], kept.pixels, sizeof kept.pixels);
    std::memcpy(d.cells[labelled], kept.cells, sizeof kept.cells);
    setScreenPages(d, labelled, labelled);
    frameWords(s, d);
    setColor(d, 15);
    printPlacedTexts(d, LABEL_PLACES, screenTexts(d).labels);
    setScreenPages(d, other, labelled);
}

}  // namespace

// On entry the display draws on the page just drawn (A) and shows the page before it (B).
// A is cleared and shown while the labels go onto B; then B, labelled, is shown until Space.
void showRunHelp(SimState& s, Display& d, FrameWords frameWords) {
    clearScreen(d, 0);
    setScreenPages(d, s.activePage, s.visiblePage);  // the text colour becomes white
    s.keyPressed.clear();
    const auto kept = std::make_unique<UnlabelledPage>();
    keepPage(d, d.screen.drawPage, *kept);
    printPlacedTexts(d, LABEL_PLACES, screenTexts(d).labels);
    std::swap(s.activePage, s.visiblePage);
    setScreenPages(d, s.activePage, s.visiblePage);
    ScreenLanguage drawnIn = d.language;
    do {
        if (languageChanged(d, drawnIn)) relabel(s, d, frameWords, *kept, d.screen.shownPage, d.screen.drawPage);
        s.keyPressed = readKey(d);
    } while (s.keyPressed != " ");
}
