// The two-page 640 × 350, 16-colour display with its text grid, the key queue and the clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/fill.h"
#include "display/key_queue.h"
#include "display/language.h"

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 350;
constexpr int TEXT_COLUMNS = 80;
constexpr int MAX_TEXT_ROWS = 43;
constexpr int PAGE_COUNT = 2;

// 0xRRGGBB of a 6-bit colour code (bits 0-2: two thirds of blue, green, red; 3-5: one third).
constexpr std::uint32_t paletteCodeToRgb(int code) {
    auto channel = [code](int high, int low) -> std::uint32_t {
        return ((code >> high) & 1) * 0xAA + ((code >> low) & 1) * 0x55;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

struct ScreenState {
    bool displayOpen = false;
    int textRows = 25;
    int drawPage = 0;
    int shownPage = 0;
    int foreground = 15;
    // The 6-bit codes of colours 0 … 15; a display opened or given a new row count returns to
    // these, its default palette.
    std::uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    int cursorRow = 1;
    int cursorCol = 1;
    KeyQueue keyQueue;
};

// The default palette is the one a fresh screen record holds.
inline constexpr ScreenState FRESH_SCREEN{};
inline constexpr const std::uint8_t (&DEFAULT_PALETTE)[16] = FRESH_SCREEN.palette;

// The drawing state shared by both pages. Physical pixels; the last point may lie far off the
// screen (a whole number held as a double) or be no finite number at all.
struct DrawState {
    int viewLeft = 0;
    int viewTop = 0;
    int viewRight = SCREEN_WIDTH - 1;
    int viewBottom = SCREEN_HEIGHT - 1;
    bool viewSet = false;
    bool viewAbsolute = true;
    int originX = 0;
    int originY = 0;
    double lastX = 0;
    double lastY = 0;
};

struct HostContext;  // each host defines its own

// A page holds two pixels a byte, the left one in the low four bits: both pages then fit in the
// processor's second-level cache beside the tables, and a fill writes half the bytes.
constexpr int PAGE_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT / 2;
constexpr int ROW_BYTES = SCREEN_WIDTH / 2;

// The one display object: its two records, the two pages and, beside each page, the
// character last printed into each text cell (0 where none stands).
struct Display {
    ScreenState screen;
    DrawState draw;
    // On a cache line, so that each row of 640 pixels fills five whole lines.
    alignas(64) std::uint8_t pixels[PAGE_COUNT][PAGE_BYTES] = {};
    std::uint8_t cells[PAGE_COUNT][MAX_TEXT_ROWS * TEXT_COLUMNS] = {};
    HostContext* host = nullptr;
    // The language the screens print their fixed texts in, chosen at start-up; a host may change
    // it between two passes of a waiting screen (the page's language button).
    ScreenLanguage language = ScreenLanguage::russian;
    // The simulation frame whose steps run, counted from 1, as the frame loop sets it; 0 while a
    // screen waits for a key. Each key poll tells the host: a frame goes on without a key.
    long runningFrame = 0;
    WideFill wideFill = WideFill::widest;  // a test may choose the browser's way natively
    bool shownPageDirty = true;      // the shown page changed or was drawn on since it was presented
    std::uint64_t pixelWrites = 0;   // pixels written, for the performance figures
};

int cellHeight(const Display& d);  // 14 with 25 rows, 8 with 43

// Operations of the screen, text and keyboard services.
// Opens the 640 × 350 display: both pages blank, the default palette, white text at the home
// cursor, no view. setScreenPages does this at its first call.
void openDisplay(Display& d, int drawPage, int shownPage);
void setScreenPages(Display& d);
void setScreenPages(Display& d, int drawPage);
void setScreenPages(Display& d, int drawPage, int shownPage);
void setTextRows(Display& d, int columns, int rows);
void clearScreen(Display& d, int kind);
void setColor(Display& d, int foreground);
void setColor(Display& d, int foreground, int backgroundCode);
void locate(Display& d, int row);
void locate(Display& d, int row, int column);
void printText(Display& d, std::string_view text, bool lineEnd);
// As printText character by character: no text moves whole to the next row, a row is left
// only where the cursor passes column 80.
void printCharacters(Display& d, std::string_view text, bool lineEnd);
std::string readKey(Display& d);
float clockSeconds(Display& d);
[[noreturn]] void endProgram(Display& d);

// Raster primitives for the drawing and text services: no clipping but to the screen.
void fillRect(Display& d, int left, int top, int right, int bottom, int colour);
// One pixel into its byte of a page, the other pixel of the byte kept.
inline void putPixel(std::uint8_t* page, int x, int y, std::uint8_t colour) {
    std::uint8_t& pair = page[y * ROW_BYTES + (x >> 1)];
    const int shift = (x & 1) * 4;
    pair = static_cast<std::uint8_t>((pair & ~(0x0F << shift)) | colour << shift);
}
inline void setPixel(Display& d, int x, int y, int colour) {
    putPixel(d.pixels[d.screen.drawPage], x, y, static_cast<std::uint8_t>(colour));
}
inline int pixelAt(const Display& d, int page, int x, int y) {
    return d.pixels[page][y * ROW_BYTES + (x >> 1)] >> (x & 1) * 4 & 0x0F;
}
void noteDrawn(Display& d, std::uint64_t pixelCount);  // marks the drawn page as changed

// A programming error of a caller: one line on stderr naming the operation and the value, then
// the program stops with status 70.
[[noreturn]] void programmingError(const char* operation, const char* what, double value);

// The text of a page: the character of each cell as CP866 byte, 0 where none stands.
inline std::uint8_t cellCharacter(const Display& d, int page, int row, int column) {
    return d.cells[page][(row - 1) * TEXT_COLUMNS + (column - 1)];
}
// The text of a page as the user reads it: TEXT_COLUMNS characters a text row in Unicode, a
// space where none stands, each row ending in '\n'.
std::u32string pageText(const Display& d, int page);
