/*
 * Draws text and filled rectangles into two packed-pixel pages and hands the shown one to the
 * host. Printing and filling go to drawPage, and the cells beside each page record which
 * characters still stand there, so that pageText can read them back. A change to what is visible
 * sets shownPageDirty; readKey presents the page when that flag is set, then polls the keys. Line
 * ends scroll all text rows but the last, which they never move onto.
 */
#include "display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/cp866.h"
#include "display/fill.h"
#include "display/font.h"
#include "display/host.h"

[[noreturn]] void programmingError(const char* operation, const char* what, double value) {
    std::fprintf(stderr, "camsim: %s: %s: %.17g\n", operation, what, value);
    // std::_Exit ends the process at once, without destructors or exit handlers.
    std::_Exit(70);
}

// 25 rows of 14 fill the 350 pixel rows exactly; 43 rows of 8 cover 344 and leave six below the
// text.
int cellHeight(const Display& d) { return d.screen.textRows == 25 ? 14 : 8; }

// Drawing on the hidden page leaves the flag alone, since the page switch that later reveals it
// sets the flag itself.
void noteDrawn(Display& d, std::uint64_t pixelCount) {
    d.pixelWrites += pixelCount;
    if (d.screen.drawPage == d.screen.shownPage) d.shownPageDirty = true;
}

// Text cells lose their character when any of their pixels is painted over by a fill. Rows of
// the whole width lie one after another and are cleared at once.
static void forgetCells(Display& d, int page, int left, int top, int right, int bottom) {
    const int h = cellHeight(d);
    const int firstRow = top / h;
    const int lastRow = std::min(bottom / h, d.screen.textRows - 1);
    const int firstCol = left / 8;
    const int lastCol = std::min(right / 8, TEXT_COLUMNS - 1);
    // With 43 text rows, a fill of pixel rows 344 to 349 alone gives firstRow 43 and lastRow 42:
    // it touches no cell.
    if (lastRow < firstRow) return;
    std::uint8_t* const cells = &d.cells[page][firstRow * TEXT_COLUMNS + firstCol];
    if (firstCol == 0 && lastCol == TEXT_COLUMNS - 1) {
        fillRow(cells, 0, static_cast<std::size_t>(TEXT_COLUMNS) * (lastRow - firstRow + 1));
        return;
    }
    fillRows(cells, 0, static_cast<std::size_t>(lastCol - firstCol + 1), lastRow - firstRow + 1, TEXT_COLUMNS);
}

void fillRect(Display& d, int left, int top, int right, int bottom, int colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SCREEN_WIDTH - 1);
    bottom = std::min(bottom, SCREEN_HEIGHT - 1);
    // After clipping, a rectangle wholly off the screen has its edges crossed, as left 700 against
    // right 639. It must stop here, because forgetCells computes its cell index straight from left
    // and top.
    if (left > right || top > bottom) return;
    const int page = d.screen.drawPage;
    const int width = right - left + 1;
    fillPixelRows(d.pixels[page], ROW_BYTES, left, right, top, bottom, static_cast<std::uint8_t>(colour), d.wideFill);
    forgetCells(d, page, left, top, right, bottom);
    noteDrawn(d, static_cast<std::uint64_t>(width) * (bottom - top + 1));
}

static void clearBothPages(Display& d) {
    std::memset(d.pixels, 0, sizeof d.pixels);
    std::memset(d.cells, 0, sizeof d.cells);
    d.shownPageDirty = true;
}

static void checkPage(const char* operation, int page) {
    // Page numbers index the pixels and cells directly, so a bad one stops the program before any
    // state changes.
    if (page != 0 && page != 1) programmingError(operation, "page other than 0 or 1", page);
}

// Both pages blank, the default palette, the cursor home and no view: the display as opening it
// or a new row count leaves it.
static void resetDisplay(Display& d, int drawPage, int shownPage) {
    clearBothPages(d);
    std::memcpy(d.screen.palette, DEFAULT_PALETTE, sizeof DEFAULT_PALETTE);
    d.screen.drawPage = drawPage;
    d.screen.shownPage = shownPage;
    d.screen.cursorRow = 1;
    d.screen.cursorCol = 1;
    d.draw = DrawState{};
}

// Unlike a new row count, opening also returns the foreground to 15; textRows keeps what
// setTextRows chose beforehand.
void openDisplay(Display& d, int drawPage, int shownPage) {
    resetDisplay(d, drawPage, shownPage);
    d.screen.foreground = 15;
    d.screen.displayOpen = true;
}

void setScreenPages(Display& d) {
    if (!d.screen.displayOpen) openDisplay(d, 0, 0);
}

void setScreenPages(Display& d, int drawPage) { setScreenPages(d, drawPage, drawPage); }

void setScreenPages(Display& d, int drawPage, int shownPage) {
    checkPage("setScreenPages", drawPage);
    checkPage("setScreenPages", shownPage);
    if (!d.screen.displayOpen) return openDisplay(d, drawPage, shownPage);
    // Asking for the pair already in use changes nothing, so a colour set by setColor survives it.
    // A real switch puts the foreground back to 15 but keeps the pixels, palette, cursor and view.
    if (drawPage == d.screen.drawPage && shownPage == d.screen.shownPage) return;
    if (shownPage != d.screen.shownPage) d.shownPageDirty = true;
    d.screen.drawPage = drawPage;
    d.screen.shownPage = shownPage;
    d.screen.foreground = 15;
}

void setTextRows(Display& d, int columns, int rows) {
    if (columns != TEXT_COLUMNS) programmingError("setTextRows", "column count other than 80", columns);
    if (rows != 25 && rows != 43) programmingError("setTextRows", "row count other than 25 or 43", rows);
    // Repeating the current row count clears nothing; a different one blanks both pages of an open
    // display and returns to page 0.
    if (d.screen.textRows == rows) return;
    d.screen.textRows = rows;
    if (!d.screen.displayOpen) return;  // the start-up text screen is cleared: nothing is shown
    resetDisplay(d, 0, 0);
}

// Blanks every text row but the last, whatever view is set: with 25 rows the fill ends at 14 · 24
// − 1 = 335, and pixel rows 336 to 349 stay.
static void clearTextRows(Display& d) {
    fillRect(d, 0, 0, SCREEN_WIDTH - 1, cellHeight(d) * (d.screen.textRows - 1) - 1, 0);
    d.screen.cursorRow = 1;
    d.screen.cursorCol = 1;
}

static void clearView(Display& d) {
    const DrawState& v = d.draw;
    if (v.viewSet)
        fillRect(d, v.viewLeft, v.viewTop, v.viewRight, v.viewBottom, 0);
    else
        fillRect(d, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 0);
}

// Kind 0 clears the text rows and then the view, which without a view is the whole screen, last
// text row included. Kind 1 clears the view alone and leaves the cursor, but acts as kind 0 when
// no view is set. Kind 2 clears the text rows alone. Kinds 0 and 2 send the cursor home.
void clearScreen(Display& d, int kind) {
    switch (kind) {
    case 0:
        clearTextRows(d);
        clearView(d);
        return;
    case 1:
        if (!d.draw.viewSet) return clearScreen(d, 0);
        clearView(d);
        return;
    case 2:
        clearTextRows(d);
        return;
    default:
        programmingError("clearScreen", "kind other than 0, 1 or 2", kind);
    }
}

void setColor(Display& d, int foreground) {
    if (foreground < 0 || foreground > 15) programmingError("setColor", "foreground outside 0 … 15", foreground);
    d.screen.foreground = foreground;
}

void setColor(Display& d, int foreground, int backgroundCode) {
    if (backgroundCode < 0 || backgroundCode > 63)
        programmingError("setColor", "background code outside 0 … 63", backgroundCode);
    setColor(d, foreground);
    if (d.screen.palette[0] != backgroundCode) d.shownPageDirty = true;  // the shown page changes colour
    // The background is palette entry 0, shared by both pages: every pixel holding 0 changes
    // colour without a page byte being written.
    d.screen.palette[0] = static_cast<std::uint8_t>(backgroundCode);
}

void locate(Display& d, int row) {
    // A row off the screen is ignored, not treated as a programming error; the column stays as it
    // was.
    if (row >= 1 && row <= d.screen.textRows) d.screen.cursorRow = row;
}

void locate(Display& d, int row, int column) {
    // Row and column move together or not at all.
    if (row < 1 || row > d.screen.textRows || column < 1 || column > TEXT_COLUMNS) return;
    d.screen.cursorRow = row;
    d.screen.cursorCol = column;
}

// Moves pixels and cells up together so that they keep describing the same text; the last text row
// stays put. With 25 rows, 23 rows move up by 14 pixels, and fillRect blanks pixel rows 322 to 335
// along with their cells.
static void scrollTextArea(Display& d) {
    const int h = cellHeight(d);
    const int page = d.screen.drawPage;
    const int scrollRows = d.screen.textRows - 1;
    std::memmove(&d.pixels[page][0], &d.pixels[page][h * ROW_BYTES],
                 static_cast<std::size_t>(h) * (scrollRows - 1) * ROW_BYTES);
    std::memmove(&d.cells[page][0], &d.cells[page][TEXT_COLUMNS], (scrollRows - 1) * TEXT_COLUMNS);
    noteDrawn(d, static_cast<std::uint64_t>(h) * (scrollRows - 1) * SCREEN_WIDTH);
    fillRect(d, 0, h * (scrollRows - 1), SCREEN_WIDTH - 1, h * scrollRows - 1, 0);
}

static void lineEnd(Display& d) {
    d.screen.cursorCol = 1;
    if (d.screen.cursorRow < d.screen.textRows - 1) {
        ++d.screen.cursorRow;
        return;
    }
    // A line end on the last row, where locate can put the cursor, also comes back to the row
    // above it and scrolls.
    d.screen.cursorRow = d.screen.textRows - 1;
    scrollTextArea(d);
}

// For each byte of a glyph row, its eight pixels as the mask of four page bytes: four bits set
// where the bit is set, the leftmost pixel from the highest bit into the low four bits of the
// first byte.
struct RowMasks {
    std::uint8_t bytes[256][4];
};

// Pixel 0 (bit 0x80) goes to the low half of byte 0, pixel 1 to its high half, pixel 2 to the low
// half of byte 1: glyph row 0xA0 gives the bytes 0F 0F 00 00.
static constexpr RowMasks makeRowMasks() {
    RowMasks m{};
    for (int b = 0; b < 256; ++b)
        for (int bit = 0; bit < 8; ++bit)
            if (b & (0x80 >> bit)) m.bytes[b][bit / 2] |= static_cast<std::uint8_t>(0x0F << (bit % 2) * 4);
    return m;
}

static constexpr RowMasks ROW_MASKS = makeRowMasks();

// Characters from the cursor along its row, which they must fit; the cursor moves past them.
static void drawCharacters(Display& d, const char* text, int count) {
    const int h = cellHeight(d);
    const bool tall = h == 14;
    const int page = d.screen.drawPage;
    const int row = d.screen.cursorRow - 1;
    const int column = d.screen.cursorCol - 1;
    // A row of eight pixels at once: the mask of the glyph row picks the foreground's bits.
    const std::uint32_t fg = 0x11111111u * static_cast<std::uint8_t>(d.screen.foreground);
    std::uint8_t* out = &d.pixels[page][h * row * ROW_BYTES + 4 * column];
    std::uint8_t* cell = &d.cells[page][row * TEXT_COLUMNS + column];
    for (int i = 0; i < count; ++i, out += 4) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        const std::uint8_t* glyph = tall ? FONT_8X14[c] : FONT_8X8[c];
        for (int y = 0; y < h; ++y) {
            std::uint32_t mask;
            // Copying bytes in and out keeps the table's order on any processor, as fg repeats one
            // byte four times.
            std::memcpy(&mask, ROW_MASKS.bytes[glyph[y]], 4);
            // Bits unset in the glyph become colour 0, so a character replaces its whole cell and
            // is not laid over what was there.
            const std::uint32_t pixels = mask & fg;
            std::memcpy(out + y * ROW_BYTES, &pixels, 4);
        }
        cell[i] = c;
    }
    // The column may end at 81, one past the row. The line end waits for the next character, so a
    // text that just fills a row does not scroll by itself.
    d.screen.cursorCol += count;
    noteDrawn(d, static_cast<std::uint64_t>(8) * h * count);
}

// Each character at the cursor, and a line end first wherever the cursor has passed column 80.
static void printRun(Display& d, std::string_view text) {
    std::size_t from = 0;
    while (from < text.size()) {
        if (d.screen.cursorCol == 81) lineEnd(d);
        const std::size_t room = static_cast<std::size_t>(81 - d.screen.cursorCol);
        // A hundred characters from column 1 go out as 80, a line end, then 20.
        const std::size_t count = std::min(room, text.size() - from);
        drawCharacters(d, text.data() + from, static_cast<int>(count));
        from += count;
    }
}

void printText(Display& d, std::string_view text, bool withLineEnd) {
    // A text too long for the rest of its row moves down whole: at column 75 there is room for 81
    // − 75 = 6 characters, so ten start on the next row. From column 1 it stays, and printRun
    // splits what exceeds 80.
    if (d.screen.cursorCol > 1 && text.size() > static_cast<std::size_t>(81 - d.screen.cursorCol)) lineEnd(d);
    printRun(d, text);
    if (withLineEnd) lineEnd(d);
}

void printCharacters(Display& d, std::string_view text, bool withLineEnd) {
    printRun(d, text);
    if (withLineEnd) lineEnd(d);
}

std::string readKey(Display& d) {
    bool presented = false;
    // Presenting comes before polling, so the screen the user answers is already handed over when
    // the keys are read.
    if (d.screen.displayOpen && d.shownPageDirty) {
        hostPresent(*d.host, d.pixels[d.screen.shownPage], d.screen.palette);
        d.shownPageDirty = false;
        presented = true;
    }
    hostPollKeys(*d.host, d.screen.keyQueue, presented, d.runningFrame);
    Key key;
    if (!popKey(d.screen.keyQueue, key)) return std::string();
    // Built from pointer and length, so a zero byte within a key does not cut it short; an empty
    // string means that no key was waiting.
    return std::string(reinterpret_cast<const char*>(key.bytes), key.length);
}

float clockSeconds(Display& d) {
    const std::int32_t hundredths = hostTimeOfDay(*d.host);
    // Rounds to float only at the end. Even above 65536 seconds a float's step is 1/128, still
    // finer than a hundredth.
    return static_cast<float>(static_cast<long double>(hundredths) / 100.0L);
}

void endProgram(Display& d) {
    d.screen.displayOpen = false;
    clearBothPages(d);
    hostEnd(*d.host, 0);
}

// Reads the cells, not the pixels, so text painted over by fillRect comes out as spaces. With 25
// rows the result has 25 · 81 = 2025 characters, line ends included.
std::u32string pageText(const Display& d, int page) {
    std::u32string text;
    for (int row = 1; row <= d.screen.textRows; ++row) {
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const char32_t c = CP866_TO_UNICODE[cellCharacter(d, page, row, column)];
            text += c == 0 ? U' ' : c;
        }
        text += U'\n';
    }
    return text;
}
