// The glyphs of the letters: each Cyrillic letter looks like itself in both grids, never like a
// box-drawing shape.
#include <gtest/gtest.h>

#include <bitset>
#include <cstring>

#include "display/font.h"

namespace {

bool isLetter(int b) { return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1); }

template <std::size_t H>
void expectNoLetterDrawnAsABox(const std::uint8_t (&font)[256][H]) {
    for (int letter = 0; letter < 256; ++letter) {
        if (!isLetter(letter)) continue;
        for (int box = 0xB0; box <= 0xDF; ++box)
            EXPECT_NE(std::memcmp(font[letter], font[box], H), 0) << std::hex << "letter " << letter << " box " << box;
    }
}

TEST(Font, NoLetterIsDrawnAsABoxDrawingShape) {
    expectNoLetterDrawnAsABox(FONT_8X8);
    expectNoLetterDrawnAsABox(FONT_8X14);
}

TEST(Font, GheAndPeHaveTheirTopBarInTheSmallGrid) {
    for (int letter : {0x83, 0x8F})  // Г, П
        EXPECT_GE(std::bitset<8>(FONT_8X8[letter][0]).count(), 6u) << std::hex << letter;
}

}  // namespace
