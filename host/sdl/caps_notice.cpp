/*
 * Works out the band for the Caps Lock notice at the foot of a surface and the rectangles that
 * light its letters. noticeRuns asks noticeBand first, so a surface too small for a band gets no
 * rectangles either. Nothing is kept between calls: both must be given the same size to agree.
 */
#include "host/sdl/caps_notice.h"

#include <algorithm>
#include <cstring>

#include "display/font.h"

namespace {

constexpr int GLYPH_WIDTH = 8, GLYPH_HEIGHT = 14;
constexpr int BAND_ROWS = 20;  // the glyphs' 14 rows and 3 of space above and below

// The glyphs' enlargement: twice from a 960 × 720 window on, one more for each 480 × 360.
int noticeScale(int width, int height) { return std::max(1, std::min(width / 480, height / 360)); }

}  // namespace

int noticeBand(int width, int height) {
    // At 960 × 720 the scale is 2: a band of 40 rows and a text 9 · 8 · 2 = 144 pixels wide.
    const int band = BAND_ROWS * noticeScale(width, height);
    const int textWidth = static_cast<int>(std::strlen(CAPS_NOTICE)) * GLYPH_WIDTH * noticeScale(width, height);
    // The picture keeps at least three quarters of the height.
    return band * 4 <= height && textWidth <= width ? band : 0;
}

std::vector<PixelRect> noticeRuns(int width, int height) {
    std::vector<PixelRect> runs;
    const int band = noticeBand(width, height);
    if (band == 0) return runs;
    const int k = noticeScale(width, height);
    const int length = static_cast<int>(std::strlen(CAPS_NOTICE));
    const int left = (width - length * GLYPH_WIDTH * k) / 2;
    const int top = height - band + (band - GLYPH_HEIGHT * k) / 2;
    for (int row = 0; row < GLYPH_HEIGHT; ++row)
        for (int i = 0; i < length; ++i) {
            const std::uint8_t bits = FONT_8X14[static_cast<unsigned char>(CAPS_NOTICE[i])][row];
            // Neighbouring lit bits become one rectangle, bit 7 being the leftmost: 0x3C gives a
            // run from x = 2, four wide.
            for (int x = 0; x < GLYPH_WIDTH;) {
                if (!(bits & (0x80 >> x))) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < GLYPH_WIDTH && (bits & (0x80 >> x))) ++x;
                runs.push_back({left + (i * GLYPH_WIDTH + start) * k, top + row * k, (x - start) * k, k});
            }
        }
    return runs;
}
