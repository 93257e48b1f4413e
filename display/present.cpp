#include "display/present.h"

#include <cstring>

void pageToArgb(const std::uint8_t* pixels, const std::uint8_t* palette, std::uint32_t* out) {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | paletteCodeToRgb(palette[i]);
    // Two pixels per look-up: the 256 pairs of colours, the left pixel's in the low nibble.
    std::uint32_t pairs[256][2];
    for (int i = 0; i < 256; ++i) {
        pairs[i][0] = colours[i & 15];
        pairs[i][1] = colours[i >> 4];
    }
    static_assert(SCREEN_WIDTH * SCREEN_HEIGHT % 2 == 0, "pixels come in pairs");
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i += 2)
        std::memcpy(out + i, pairs[(pixels[i] & 15) | (pixels[i + 1] & 15) << 4], 8);
}

void pageToRgba(const std::uint8_t* pixels, const std::uint8_t* palette, std::uint8_t* out) {
    std::uint8_t colours[16][4];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(palette[i]);
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                      static_cast<std::uint8_t>(rgb), 0xFF};
        std::memcpy(colours[i], rgba, 4);
    }
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) std::memcpy(out + 4 * i, colours[pixels[i] & 15], 4);
}
