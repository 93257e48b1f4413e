// The code-page-866 glyphs, converted while building from Debian's console fonts.
#pragma once

#include <cstdint>

extern const std::uint8_t FONT_8X8[256][8];    // 43-row grid; bit 7 is the leftmost pixel
extern const std::uint8_t FONT_8X14[256][14];  // 25-row grid
