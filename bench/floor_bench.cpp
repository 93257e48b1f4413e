// The floor: the least work a frame must do, each part as the frame needs it, measured beside
// the frame in the same run. A frame draws on the page not shown, so the floor too writes the
// two pages in turn; then it turns the profile and paints the points and the text into that page.
// The parts are also measured alone, the points and the text on a page already in the cache.
//   page   — the page written once: 640 × 350 bytes; floorAll/packed writes it as the display now
//            holds it, two pixels a byte (112,000 bytes), the other parts alike
//   turn   — one extended-precision sine and cosine of Fi and the 161 profile points of a search
//            turned by them (the points' own sines and cosines repeat from frame to frame)
//   points — 1,086 single-pixel stores: the trajectory's 361 points, the graphs' 722, 3 marks
//   text   — 1,000 text cells, each painted whole from its 8 glyph rows: the text the floor
//            allows a frame. The frame itself prints fewer (some 240); floorAll/frameText paints
//            as many as a real frame's page holds, the other parts alike, to show the frame
//            beside that smaller floor too
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/repeated.h"
#include "bench/running_program.h"
#include "display/font.h"

namespace {

constexpr int PROFILE_POINTS = 161;  // the scan's 128 and the refinement's 33
constexpr int SINGLE_POINTS = 1086;
constexpr int PAGE_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;  // the page at a byte a pixel
constexpr int FLOOR_TEXT_CELLS = 1000;

struct Floor {
    std::vector<std::uint8_t> pages = std::vector<std::uint8_t>(2 * PAGE_PIXELS);
    int page = 0;
    // The turned profile: the cam's own coordinates, their turn about the centre.
    std::vector<long double> u, v;
    std::vector<double> x, y;
    long double fi = 0.5L;
    std::vector<int> pointOffsets;
    std::vector<std::uint8_t> text;  // the characters of the text cells
    std::vector<int> cellOffsets;
    std::uint64_t rowMasks[256];

    explicit Floor(int cells) {
        for (int k = 0; k < PROFILE_POINTS; ++k) {
            const long double t = 3.14159265358L - 0.05L * k;
            u.push_back(2 * std::cos(t));
            v.push_back(std::sin(t));
        }
        x.resize(PROFILE_POINTS);
        y.resize(PROFILE_POINTS);
        // The graphs' two curves across the graph window, the trajectory round the cam's pole.
        for (int i = 0; i <= 360; ++i) {
            const double a = i * 3.14159265358979 / 180;
            const int gx = i / 2;
            pointOffsets.push_back((290 - static_cast<int>(40 * std::sin(a))) * SCREEN_WIDTH + gx);
            pointOffsets.push_back((290 - static_cast<int>(30 * std::cos(a))) * SCREEN_WIDTH + gx);
            pointOffsets.push_back((175 - static_cast<int>(60 * std::sin(a))) * SCREEN_WIDTH + 465 +
                                   static_cast<int>(100 * std::cos(a)));
        }
        for (int i = 0; i < SINGLE_POINTS - 3 * 361; ++i) pointOffsets.push_back(100 * SCREEN_WIDTH + 400 + 20 * i);
        for (int c = 0; c < cells; ++c) {
            text.push_back(static_cast<std::uint8_t>('A' + c % 26));
            cellOffsets.push_back((c / 40) * 8 * SCREEN_WIDTH + (c % 40) * 8);
        }
        for (int b = 0; b < 256; ++b) {
            std::uint8_t m[8];
            for (int bit = 0; bit < 8; ++bit) m[bit] = (b & (0x80 >> bit)) ? 0xFF : 0;
            std::memcpy(&rowMasks[b], m, 8);
        }
    }

    std::uint8_t* drawn() { return pages.data() + page * PAGE_PIXELS; }

    void writePage() {
        page ^= 1;
        std::memset(drawn(), 8, PAGE_PIXELS);
    }

    // The same page as the display holds it, two pixels a byte.
    void writePackedPage() {
        page ^= 1;
        std::memset(drawn(), 0x88, PAGE_BYTES);
    }

    void turn() {
        fi += 0.0087L;
        long double s, c;
        sincosl(fi, &s, &c);
        for (int k = 0; k < PROFILE_POINTS; ++k) {
            x[k] = static_cast<double>(2.0L + u[k] * c - v[k] * s);
            y[k] = static_cast<double>(2.0L + u[k] * s + v[k] * c);
        }
    }

    void points() {
        std::uint8_t* const p = drawn();
        for (const int offset : pointOffsets) p[offset] = 2;
    }

    void paintText() {
        std::uint8_t* const p = drawn();
        const std::uint64_t fg = 0x0F0F0F0F0F0F0F0Fu;
        for (std::size_t c = 0; c < text.size(); ++c) {
            const std::uint8_t* glyph = FONT_8X8[text[c]];
            for (int row = 0; row < 8; ++row) {
                const std::uint64_t pixels = rowMasks[glyph[row]] & fg;
                std::memcpy(p + cellOffsets[c] + row * SCREEN_WIDTH, &pixels, 8);
            }
        }
    }
};

int floorTextCells() { return FLOOR_TEXT_CELLS; }
int frameTextCells() { return textCellsPerFrame(ellipse); }  // runs the program: not before main

void floorAll(benchmark::State& state, void (Floor::*writePage)(), int (*cells)()) {
    Floor f(cells());
    for (auto _ : state) {
        (f.*writePage)();
        f.turn();
        f.points();
        f.paintText();
        benchmark::ClobberMemory();
    }
    state.counters["text_cells"] = static_cast<double>(f.text.size());
}

// One part alone.
void floorPart(benchmark::State& state, void (Floor::*part)()) {
    Floor f(FLOOR_TEXT_CELLS);
    for (auto _ : state) {
        (f.*part)();
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(floorAll, bytes, &Floor::writePage, floorTextCells)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorAll, packed, &Floor::writePackedPage, floorTextCells)
    ->Apply(repeated)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorAll, frameText, &Floor::writePage, frameTextCells)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPart, page, &Floor::writePage)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPart, turn, &Floor::turn)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPart, points, &Floor::points)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPart, text, &Floor::paintText)->Apply(repeated)->Unit(benchmark::kMicrosecond);
