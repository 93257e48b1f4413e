/*
 * Expands a page of two pixels a byte into colour numbers or 32-bit pixels, left pixel first; the
 * caller supplies an output buffer large enough for two pixels per byte read.
 */
#include "display/present.h"

#include <cstring>

void unpackRows(const std::uint8_t* page, int firstRow, int rowCount, std::uint8_t* out) {
    const std::uint8_t* in = page + firstRow * ROW_BYTES;
    const int bytes = rowCount * ROW_BYTES;
    for (int i = 0; i < bytes; ++i) {
        out[2 * i] = in[i] & 0x0F;
        out[2 * i + 1] = in[i] >> 4;
    }
}

void unpackPage(const std::uint8_t* page, std::uint8_t* out) { unpackRows(page, 0, SCREEN_HEIGHT, out); }

void pageToArgb(const std::uint8_t* page, const std::uint8_t* palette, std::uint32_t* out) {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | paletteCodeToRgb(palette[i]);
    // Two pixels per look-up: each byte of the page is one of 256 pairs of colours.
    std::uint32_t pairs[256][2];
    // Byte 0x2F, for one, holds colour 15 on the left and colour 2 on the right.
    for (int i = 0; i < 256; ++i) {
        pairs[i][0] = colours[i & 15];
        pairs[i][1] = colours[i >> 4];
    }
    // Eight bytes are one whole pair, so both pixels go over in a single copy.
    for (int i = 0; i < PAGE_BYTES; ++i) std::memcpy(out + 2 * i, pairs[page[i]], 8);
}

void pageToRgba(const std::uint8_t* page, const std::uint8_t* palette, std::uint8_t* out) {
    std::uint8_t colours[16][4];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(palette[i]);
        // The shifts set the order R, G, B, A in memory whatever the machine's byte order.
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                      static_cast<std::uint8_t>(rgb), 0xFF};
        std::memcpy(colours[i], rgba, 4);
    }
    for (int i = 0; i < PAGE_BYTES; ++i) {
        std::memcpy(out + 8 * i, colours[page[i] & 0x0F], 4);
        std::memcpy(out + 8 * i + 4, colours[page[i] >> 4], 4);
    }
}
