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
// bytes: two or four stores that may overlap cover such a run. width is at least 1.
inline void fillBytes(std::uint8_t* run, std::uint8_t value, std::size_t width) {
    if (width > 64) return fillRow(run, value, width);
    std::uint8_t sixteen[16];
    std::memset(sixteen, value, sizeof sixteen);
    if (width > 32) {
        std::memcpy(run, sixteen, 16);
        std::memcpy(run + 16, sixteen, 16);
        std::memcpy(run + width - 32, sixteen, 16);
        std::memcpy(run + width - 16, sixteen, 16);
    } else if (width >= 16) {
        std::memcpy(run, sixteen, 16);
        std::memcpy(run + width - 16, sixteen, 16);
    } else if (width >= 8) {
        std::memcpy(run, sixteen, 8);
        std::memcpy(run + width - 8, sixteen, 8);
    } else if (width >= 4) {
        std::memcpy(run, sixteen, 4);
        std::memcpy(run + width - 4, sixteen, 4);
    } else if (width >= 2) {
        std::memcpy(run, sixteen, 2);
        std::memcpy(run + width - 2, sixteen, 2);
    } else {
        run[0] = value;
    }
}
