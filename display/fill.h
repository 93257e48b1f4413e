// Runs of one byte value on a page or in the cell table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The library's memset for runs longer than a few bytes. Kept out of line: inlined, the compiler
// knows a row is at most 640 bytes and fills it with a string instruction that costs three times
// the library's memset at these widths.
void fillRow(std::uint8_t* row, int value, std::size_t width);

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
