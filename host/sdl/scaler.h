// The processor's way to the window: the shown page scaled sharply (whole-number enlargement,
// then a linear shrink) into 32-bit pixels, redrawing only the window rows of changed page rows.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"

// Blends are taken in sixteenths: finer steps would not show.
constexpr int BLEND_STEPS = 16;

// One output pixel along an axis of the scaled picture: a blend of two source pixels.
struct Tap {
    int from;
    int to;
    int weight;  // of `to`, 0 … BLEND_STEPS; `to` is `from` when it is 0
};

// Output pixels in a row that share one tap: a source pixel's run, or one blended seam pixel.
struct ColumnRun {
    Tap tap;
    int count;
};

struct PixelRect {
    int x, y, w, h;
};

// The scaled picture's geometry and what the surface shows now. A fresh Scaler redraws all.
struct Scaler {
    int surfaceWidth = 0, surfaceHeight = 0, band = 0;
    PixelRect picture{};  // where the 4:3 picture lies in the surface
    std::vector<ColumnRun> columns;
    std::vector<Tap> rows;
    std::vector<std::uint32_t> lines[2];  // two source rows scaled across, for the blended rows
    int lineRow[2] = {-1, -1};
    std::uint8_t shown[SCREEN_WIDTH * SCREEN_HEIGHT] = {};  // the page the surface shows
    std::uint32_t colours[16] = {};
    std::uint32_t blends[BLEND_STEPS + 1][16][16] = {};  // colour a blended with colour b, by weight of b
    bool valid = false;  // the surface shows `shown` in `colours`, bars included
};

// The largest 4:3 rectangle centred in a surface of the size.
PixelRect letterbox(int width, int height);

// Sharp scaling of `source` pixels to `target`: the picture enlarged by the whole factor that
// reaches at least the target, then shrunk linearly. Only pixels at the seams blend.
std::vector<Tap> sharpTaps(int source, int target);

// Brings a 32-bit surface of the size up to `page` in `colours` (already in the surface's pixel
// format; black is `black`), the picture letterboxed above a black band of `band` rows. Writes
// only the window rows whose page rows changed since the last call, or everything, bars and band
// included, after a new size, band or colours or when `everything` is set; returns whether it
// wrote everything. `changed` receives the rectangles written, in order from the top.
bool scalePage(Scaler& s, const std::uint8_t* page, const std::uint32_t* colours, std::uint32_t black,
               std::uint8_t* pixels, int pitch, int width, int height, int band, bool everything,
               std::vector<PixelRect>& changed);
