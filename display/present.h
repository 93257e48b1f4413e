// Turning a page of colour numbers into 32-bit pixels with the palette.
#pragma once

#include <cstdint>

#include "display/display.h"

// 0xAARRGGBB per pixel (alpha 0xFF), 640 × 350, row after row.
void pageToArgb(const std::uint8_t* pixels, const std::uint8_t* palette, std::uint32_t* out);

// R, G, B, A bytes per pixel, for PNG files and the browser's canvas.
void pageToRgba(const std::uint8_t* pixels, const std::uint8_t* palette, std::uint8_t* out);
