// Turning a page (two colour numbers a byte, the left pixel's in the low four bits) into one
// colour number a byte or into 32-bit pixels with the palette.
#pragma once

#include <cstdint>

#include "display/display.h"

// Rows firstRow … firstRow + rowCount − 1 of a page, 640 colour numbers each, into out.
void unpackRows(const std::uint8_t* page, int firstRow, int rowCount, std::uint8_t* out);

// The whole page, 640 × 350 colour numbers row after row.
void unpackPage(const std::uint8_t* page, std::uint8_t* out);

// 0xAARRGGBB per pixel (alpha 0xFF), 640 × 350, row after row.
void pageToArgb(const std::uint8_t* page, const std::uint8_t* palette, std::uint32_t* out);

// R, G, B, A bytes per pixel, for PNG files and the browser's canvas.
void pageToRgba(const std::uint8_t* page, const std::uint8_t* palette, std::uint8_t* out);
