#include "sim/data_window.h"

#include <algorithm>
#include <string>

#include "core/floor.h"
#include "display/cp866.h"
#include "display/draw.h"
#include "display/numbers.h"

namespace {

constexpr int UNDERLINE_COLOUR = 12;

// The window's words in each language of the screens; the names of the values and the key
// lines read the same in both.
struct WindowWords {
    std::string_view perSecond;  // the unit of dfi
    std::string_view results;    // the heading of the contact point's values
    std::string_view velocity;   // the quantity the graphs show
    std::string_view acceleration;
};

// In the order of SCREEN_LANGUAGES.
const WindowWords WINDOW_WORDS[] = {
    {"grad/sec", CP866("Текущие параметры"), CP866("Скорость"), CP866("Ускорение")},
    {"deg/sec", "Current values", "Velocity", "Acceleration"},
};
static_assert(std::size(WINDOW_WORDS) == SCREEN_LANGUAGE_COUNT, "the data window's words in every language of the screens");

const WindowWords& windowWords(const Display& d) { return WINDOW_WORDS[screenLanguageIndex(d.language)]; }

// A label and its value through ".##", the cursor left after the value or on the next row.
void printValue(Display& d, int row, int column, std::string_view label, double value, bool lineEnd) {
    locate(d, row, column);
    printText(d, label, false);
    printFormatted(d, ".##", value, lineEnd);
}

constexpr std::string_view DFI_LABEL = " dfi=";

void printParameters(const SimState& s, Display& d) {
    // The angle in whole degrees, the product formed in extended precision like the degree counter.
    locate(d, 3, 1);
    printText(d, " Fi=", false);
    printNumber(d, static_cast<double>(floorOf(static_cast<long double>(DEG_PER_RAD) * s.Fi)), true);
    locate(d, 4, 1);
    printText(d, DFI_LABEL, false);
    printNumber(d, s.dfi, false);
    printText(d, windowWords(d).perSecond, true);
    printValue(d, 5, 2, "Alpha(P)=", s.AlphaP, true);
    printValue(d, 5, 15, " Betta(P)=", s.BettaP, true);
    printValue(d, 6, 2, "Alpha(C)=", s.AlphaC, true);
    printValue(d, 6, 15, " Betta(C)=", s.BettaC, true);
    printValue(d, 7, 2, "M=", s.M, true);
    printValue(d, 7, 15, " N=", s.N, true);
    printValue(d, 8, 2, "A=", s.A, true);
    printValue(d, 8, 15, " B=", s.B, true);
}

void printResults(const SimState& s, Display& d) {
    locate(d, 9, 1);
    printText(d, windowWords(d).results, true);
    printValue(d, 10, 1, "Xk=", s.Xk, true);
    printValue(d, 10, 15, " Yk=", s.Yk, true);
    printValue(d, 11, 1, "Xkt=", s.Xkt, true);
    printValue(d, 11, 15, " Ykt=", s.Ykt, true);
    printValue(d, 12, 1, "Xktt=", s.Xktt, false);
    printValue(d, 12, 15, " Yktt=", s.Yktt, true);
}

// Row 13 stays empty; the key lines follow from the cursor the results left.
void printKeys(Display& d) {
    printText(d, "", true);
    printText(d, "  'h'-help ", true);
    printText(d, "  'g' - t/tt switch", true);
    printText(d, "  'm'-menu", true);
    printText(d, "  'q'-quit", true);
}

void printGraphName(const SimState& s, Display& d) {
    locate(d, 30, 10);
    const WindowWords& words = windowWords(d);
    printText(d, s.graphMode == 0 ? words.velocity : words.acceleration, true);
}

// dfi alone on row 4, then the pairs 4 and 5 … 10 and 11 on rows 5 … 8: odd indices left, even right.
void drawUnderline(const SimState& s, Display& d) {
    const int half = static_cast<int>(s.paramIndex) / 2;
    const double underlineColumn = 1 - (s.paramIndex - 2 * half);
    const int y = 8 * half + 13;
    const auto left = static_cast<float>(112 * underlineColumn + 7);
    const auto right = static_cast<float>(112 * underlineColumn + 18);
    drawLine(d, DrawPoint{left, static_cast<float>(y)}, DrawPoint{right, static_cast<float>(y)}, UNDERLINE_COLOUR,
             SOLID, LINE);
}

}  // namespace

// Blanks over the longest of a word's texts in the languages, from the cursor; the cursor stays.
template <typename Word>
void blankWord(Display& d, Word word) {
    std::size_t longest = 0;
    for (const WindowWords& words : WINDOW_WORDS) longest = std::max(longest, (words.*word).size());
    const int row = d.screen.cursorRow, column = d.screen.cursorCol;
    printText(d, std::string(longest, ' '), false);
    locate(d, row, column);
}

void rewordDataWindow(const SimState& s, Display& d) {
    const WindowWords& words = windowWords(d);
    // The unit after dfi's number, which printNumber writes between a sign and a blank; the row's
    // start is left as drawn, since dfi's underline lies under it.
    locate(d, 4, 1 + static_cast<int>(DFI_LABEL.size()) + freeFormat(s.dfi).length + 2);
    blankWord(d, &WindowWords::perSecond);
    printText(d, words.perSecond, true);
    locate(d, 9, 1);
    blankWord(d, &WindowWords::results);
    printText(d, words.results, true);
    locate(d, 30, 10);
    blankWord(d, &WindowWords::velocity);
    blankWord(d, &WindowWords::acceleration);
    printText(d, s.graphMode == 0 ? words.velocity : words.acceleration, true);
}

void drawDataWindow(const SimState& s, Display& d) {
    setView(d, 0, 10, 290, 200, 0, 3, 0);
    printParameters(s, d);
    printResults(s, d);
    printKeys(d);
    printGraphName(s, d);
    drawUnderline(s, d);
}
