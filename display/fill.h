// Runs of one byte value on a page or in the cell table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The library's memset for runs longer than a few bytes. Kept out of line: inlined, the compiler
// knows a row is at most 640 bytes and fills it with a string instruction that costs three times
// the library's memset at these widths.
void fillRow(std::uint8_t* row, int value, std::size_t width);

// Rows of a fill of more than 64 whole bytes each (two pixels a byte), stride bytes apart, with
// the pixel alone in its byte just before (leftAlone) or just after (rightAlone) each run.
struct WideRows {
    std::size_t width;
    int rows;
    std::size_t stride;
    std::uint8_t colour;
    bool leftAlone, rightAlone;
};
// How the rows of a wide fill are written: with the processor's 32-byte stores where it has
// them, or a library call a row, the one way of a build for other processors (the browser's).
// Both paint the same pixels.
enum class WideFill : std::uint8_t { widest, byRow };
void fillWideRows(std::uint8_t* first, const WideRows& rows, WideFill path);

// A frame has a few hundred runs of at most 64 bytes (the rocker's stem, the cells under the
// cam window's fills, short horizontal segments), for which a library call costs more than the
// bytes: two or four stores that may overlap cover such a run. The width is looked at once for
// all the rows, each stride bytes after the one before; width is at least 1.
inline void fillRows(std::uint8_t* first, std::uint8_t value, std::size_t width, int rows, std::size_t stride) {
    std::uint8_t sixteen[16];
    std::memset(sixteen, value, sizeof sixteen);
    std::uint8_t* row = first;
    const auto pairs = [&](std::size_t size) {
        for (int r = 0; r < rows; ++r, row += stride) {
            std::memcpy(row, sixteen, size);
            std::memcpy(row + width - size, sixteen, size);
        }
    };
    if (width > 64) {
        for (int r = 0; r < rows; ++r, row += stride) fillRow(row, value, width);
    } else if (width > 32) {
        for (int r = 0; r < rows; ++r, row += stride) {
            std::memcpy(row, sixteen, 16);
            std::memcpy(row + 16, sixteen, 16);
            std::memcpy(row + width - 32, sixteen, 16);
            std::memcpy(row + width - 16, sixteen, 16);
        }
    } else if (width >= 16) {
        pairs(16);
    } else if (width >= 8) {
        pairs(8);
    } else if (width >= 4) {
        pairs(4);
    } else if (width >= 2) {
        pairs(2);
    } else {
        for (int r = 0; r < rows; ++r, row += stride) row[0] = value;
    }
}

// A column of one pixel in a page of two pixels a byte: shift 0 for the left pixel of its byte,
// 4 for the right one.
inline void fillColumn(std::uint8_t* pair, int shift, std::uint8_t colour, int rows, std::size_t stride) {
    const auto keep = static_cast<std::uint8_t>(~(0x0F << shift));
    const auto value = static_cast<std::uint8_t>(colour << shift);
    for (int r = 0; r < rows; ++r, pair += stride) *pair = static_cast<std::uint8_t>((*pair & keep) | value);
}

// Pixels left … right of rows top … bottom in a page of two pixels a byte (rowBytes a row): a
// pixel alone in its byte at either end keeps its neighbour, the bytes between are whole runs.
inline void fillPixelRows(std::uint8_t* page, std::size_t rowBytes, int left, int right, int top, int bottom,
                          std::uint8_t colour, WideFill path) {
    std::uint8_t* row = page + static_cast<std::size_t>(top) * rowBytes;
    const int rows = bottom - top + 1;
    const bool leftAlone = left & 1, rightAlone = !(right & 1);
    const int from = left + leftAlone, to = right - rightAlone;  // the pixels in whole bytes
    const auto both = static_cast<std::uint8_t>(colour * 0x11);
    const auto width = from > to ? 0 : static_cast<std::size_t>(to - from + 1) / 2;
    if (width == rowBytes) return fillRow(row, both, width * rows);
    if (width > 64) return fillWideRows(row + (from >> 1), {width, rows, rowBytes, colour, leftAlone, rightAlone}, path);
    if (leftAlone) fillColumn(row + (left >> 1), 4, colour, rows, rowBytes);
    if (rightAlone) fillColumn(row + (right >> 1), 0, colour, rows, rowBytes);
    if (width > 0) fillRows(row + (from >> 1), both, width, rows, rowBytes);
}
