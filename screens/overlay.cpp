#include "screens/overlay.h"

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

}  // namespace

// On entry the display draws on the page just drawn (A) and shows the page before it (B).
// A is cleared and shown while the labels go onto B; then B, labelled, is shown until Space.
void showRunHelp(SimState& s, Display& d) {
    clearScreen(d, 0);
    setScreenPages(d, s.activePage, s.visiblePage);  // the text colour becomes white
    s.keyPressed.clear();
    printPlacedTexts(d, LABEL_PLACES, screenTexts(d).labels);
    std::swap(s.activePage, s.visiblePage);
    setScreenPages(d, s.activePage, s.visiblePage);
    do {
        s.keyPressed = readKey(d);
    } while (s.keyPressed != " ");
}
