// The page as the window, the files and the browser show it: every pixel in its palette colour,
// whatever its neighbour in the same byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/present.h"

namespace {

// Every pair of neighbours first, then a mixed pattern; packed two a byte, the left pixel in the
// low four bits.
struct Pattern {
    std::vector<std::uint8_t> colours = std::vector<std::uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::vector<std::uint8_t> page = std::vector<std::uint8_t>(PAGE_BYTES);
    Pattern() {
        for (int k = 0; k < 256; ++k) {
            colours[2 * k] = k & 15;
            colours[2 * k + 1] = k >> 4;
        }
        for (std::size_t i = 512; i < colours.size(); ++i) colours[i] = (i * 7 + i / SCREEN_WIDTH) % 16;
        for (std::size_t i = 0; i < colours.size(); ++i) page[i / 2] |= colours[i] << (i % 2) * 4;
    }
};

TEST(PresentPage, EveryPixelInItsPaletteColour) {
    const Pattern p;
    std::uint8_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = DEFAULT_PALETTE[i];
    palette[0] = 9;  // the background entry is the one that can change
    std::vector<std::uint32_t> argb(p.colours.size());
    pageToArgb(p.page.data(), palette, argb.data());
    std::vector<std::uint8_t> rgba(4 * p.colours.size());
    pageToRgba(p.page.data(), palette, rgba.data());
    std::vector<std::uint8_t> unpacked(p.colours.size());
    unpackPage(p.page.data(), unpacked.data());
    for (std::size_t i = 0; i < p.colours.size(); ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(palette[p.colours[i]]);
        ASSERT_EQ(argb[i], 0xFF000000u | rgb) << "pixel " << i;
        ASSERT_EQ(rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2], rgb) << "pixel " << i;
        ASSERT_EQ(rgba[4 * i + 3], 0xFF) << "pixel " << i;
        ASSERT_EQ(unpacked[i], p.colours[i]) << "pixel " << i;
    }
}

TEST(PresentPage, RowsUnpackedAlone) {
    const Pattern p;
    std::vector<std::uint8_t> rows(3 * SCREEN_WIDTH, 0xAA);
    unpackRows(p.page.data(), 347, 3, rows.data());
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], p.colours[347 * SCREEN_WIDTH + i]) << i;
}

}  // namespace
