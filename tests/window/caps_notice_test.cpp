// The Caps Lock notice: a band under the picture sized with the window, and the text centred in
// it in the font's glyphs.
#include <gtest/gtest.h>

#include <cstring>

#include "display/font.h"
#include "host/sdl/caps_notice.h"

namespace {

TEST(CapsNotice, TheBandGrowsWithTheWindowAndLeavesTheSmallestOut) {
    const struct {
        int w, h, band;
    } cases[] = {
        {960, 720, 40}, {1280, 1024, 40}, {1920, 1080, 60}, {3840, 2160, 120}, {640, 480, 20},
        {479, 359, 20}, {80, 80, 20}, {72, 400, 20},
        {71, 400, 0},  // too narrow for the text
        {400, 79, 0},  // too low
        {1, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(noticeBand(c.w, c.h), c.band) << c.w << "x" << c.h;
}

// Each rectangle is a run of lit font pixels enlarged twice at 960 × 720; together they light as
// many window pixels as the glyphs have lit pixels, four each, all inside the band's text box.
TEST(CapsNotice, TheTextIsTheGlyphsEnlargedInTheBand) {
    int glyphPixels = 0;
    for (const char* c = CAPS_NOTICE; *c; ++c)
        for (int row = 0; row < 14; ++row) glyphPixels += __builtin_popcount(FONT_8X14[static_cast<unsigned char>(*c)][row]);
    ASSERT_GT(glyphPixels, 0);
    const int textWidth = static_cast<int>(std::strlen(CAPS_NOTICE)) * 16;  // 144
    int lit = 0;
    for (const PixelRect& r : noticeRuns(960, 720)) {
        lit += r.w * r.h;
        EXPECT_GE(r.x, (960 - textWidth) / 2);
        EXPECT_LE(r.x + r.w, (960 + textWidth) / 2);
        EXPECT_GE(r.y, 680 + 6);        // 3 font rows of space above
        EXPECT_LE(r.y + r.h, 720 - 6);  // and below
        EXPECT_EQ(r.h, 2);
    }
    EXPECT_EQ(lit, glyphPixels * 4);
    EXPECT_TRUE(noticeRuns(1, 1).empty());
}

}  // namespace
