// UTF-8 for the text outputs; the characters of code page 866 all lie below U+10000.
#pragma once

#include <cstddef>

// Writes the UTF-8 bytes of c (below U+10000) to out; returns how many, 1 … 3.
inline std::size_t encodeUtf8(char32_t c, char out[3]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}
