// The page as the window shows it: every pixel in its palette colour, whatever its neighbour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/present.h"

namespace {

TEST(PageToArgb, EveryPixelInItsPaletteColour) {
    std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int k = 0; k < 256; ++k) {  // every pair of neighbours first, then a mixed pattern
        page[2 * k] = k & 15;
        page[2 * k + 1] = k >> 4;
    }
    for (std::size_t i = 512; i < page.size(); ++i) page[i] = (i * 7 + i / SCREEN_WIDTH) % 16;
    std::uint8_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = DEFAULT_PALETTE[i];
    palette[0] = 9;  // the background entry is the one that can change
    std::vector<std::uint32_t> argb(page.size());
    pageToArgb(page.data(), palette, argb.data());
    for (std::size_t i = 0; i < page.size(); ++i)
        ASSERT_EQ(argb[i], 0xFF000000u | paletteCodeToRgb(palette[page[i]])) << "pixel " << i;
}

}  // namespace
