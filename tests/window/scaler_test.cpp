// The processor's scaling into the window: only the rows of changed page rows are redrawn, and
// what they leave is bit for bit what a fresh scaling of the whole page gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "host/sdl/scaler.h"

namespace {

constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t GARBAGE = 0x12345678;

std::vector<std::uint32_t> colours(std::uint32_t seed) {
    std::vector<std::uint32_t> c(16);
    for (std::uint32_t i = 0; i < 16; ++i) c[i] = 0xFF000000u | ((i * 0x1F3A17u + seed * 0x51u) & 0xFFFFFFu);
    return c;
}

struct Surface {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Surface(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, GARBAGE) {}
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
    int pitch() const { return width * 4; }
};

// Whether it wrote everything, bars and band included.
bool scale(Scaler& s, const std::vector<std::uint8_t>& page, const std::vector<std::uint32_t>& c, Surface& out,
           bool everything, std::vector<PixelRect>& changed, int band = 0) {
    return scalePage(s, page.data(), c.data(), BLACK, out.bytes(), out.pitch(), out.width, out.height, band,
                     everything, changed);
}

// The page as one fresh Scaler draws it on a surface full of garbage.
Surface freshly(const std::vector<std::uint8_t>& page, const std::vector<std::uint32_t>& c, int w, int h) {
    Surface out(w, h);
    auto s = std::make_unique<Scaler>();
    std::vector<PixelRect> changed;
    scale(*s, page, c, out, false, changed);
    return out;
}

bool rowCovered(const std::vector<PixelRect>& rects, int y) {
    for (const PixelRect& r : rects)
        if (y >= r.y && y < r.y + r.h) return true;
    return false;
}

TEST(Letterbox, LargestCentredFourByThree) {
    struct Case {
        int w, h;
        PixelRect expected;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},    {1920, 1080, {240, 0, 1440, 1080}}, {3840, 2160, {480, 0, 2880, 2160}},
        {1280, 1024, {0, 32, 1280, 960}}, {1001, 500, {167, 0, 666, 500}},  {1, 1, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const PixelRect r = letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

// At twice the width every page pixel is two window pixels of its own colour; rows that are all
// alike stay so whatever the rows' blending.
TEST(ScalePage, WholeFactorKeepsEveryColourPure) {
    std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) page[y * SCREEN_WIDTH + x] = static_cast<std::uint8_t>((x * 7) % 16);
    const auto c = colours(1);
    const Surface out = freshly(page, c, 1280, 960);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(out.pixels[y * 1280 + x], c[((x / 2) * 7) % 16]) << "window pixel " << x << ", " << y;
}

// Pages that change a few rows at a time, at window sizes with and without bars, odd ones and
// the smallest: after every step the surface equals a fresh scaling of the page, and every
// window row that differs from the step before lies in the rectangles reported.
TEST(ScalePage, ChangedRowsOnlyGiveTheFreshPicture) {
    const int sizes[][2] = {{960, 720}, {1920, 1080}, {1001, 500}, {641, 351}, {3840, 2160}, {1, 1}, {7, 3}};
    std::mt19937 random(14);
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT);
        for (auto& p : page) p = static_cast<std::uint8_t>(random() % 16);
        auto c = colours(2);
        auto s = std::make_unique<Scaler>();
        Surface out(w, h);
        std::vector<PixelRect> changed;
        scale(*s, page, c, out, false, changed);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].w, w);
        EXPECT_EQ(changed[0].h, h);
        for (int step = 0; step < 8; ++step) {
            const std::vector<std::uint32_t> before = out.pixels;
            switch (step) {
            case 0: break;                                                   // nothing changed
            case 1: page[0] ^= 1; break;                                     // the first pixel
            case 2: page[SCREEN_WIDTH * SCREEN_HEIGHT - 1] ^= 3; break;      // the last pixel
            case 3:                                                          // a band of rows
                for (int x = 0; x < SCREEN_WIDTH * 40; ++x) page[SCREEN_WIDTH * 100 + x] = random() % 16;
                break;
            case 4:                                                          // scattered rows
                for (int y = 5; y < SCREEN_HEIGHT; y += 37) page[y * SCREEN_WIDTH + random() % SCREEN_WIDTH] ^= 5;
                break;
            case 5: c = colours(3); break;                                   // new colours
            case 6: break;
            default: page[SCREEN_WIDTH * 175 + 320] ^= 15; break;
            }
            scale(*s, page, c, out, false, changed);
            const Surface fresh = freshly(page, c, w, h);
            ASSERT_EQ(out.pixels, fresh.pixels) << "step " << step;
            for (int y = 0; y < h; ++y) {
                const bool differs = !std::equal(before.begin() + y * w, before.begin() + (y + 1) * w, out.pixels.begin() + y * w);
                if (differs) {
                    EXPECT_TRUE(rowCovered(changed, y)) << "step " << step << ": window row " << y;
                }
            }
            if (step == 0 || step == 6) {
                EXPECT_TRUE(changed.empty()) << "step " << step;
            }
        }
    }
}

// One scaler through resizes that change only the height or only the width, growing and
// shrinking: after each the surface equals a fresh scaling at that size, the picture in its
// letterbox.
TEST(ScalePage, ResizesOfOneSideGiveTheFreshPicture) {
    const int sizes[][2] = {{960, 720}, {960, 500}, {960, 900}, {960, 300}, {700, 300}, {1200, 300}, {400, 300}, {400, 1}};
    std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::mt19937 random(29);
    for (auto& p : page) p = static_cast<std::uint8_t>(random() % 16);
    const auto c = colours(5);
    auto s = std::make_unique<Scaler>();
    std::vector<PixelRect> changed;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        Surface out(w, h);
        scale(*s, page, c, out, false, changed);
        ASSERT_EQ(out.pixels, freshly(page, c, w, h).pixels) << "after the resize to " << w << "x" << h;
    }
}

// The Caps Lock band: the picture letterboxed above it, the band black and all redrawn when it
// comes and goes.
TEST(ScalePage, TheBandTakesRowsUnderThePicture) {
    std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT, 9);
    const auto c = colours(6);
    auto s = std::make_unique<Scaler>();
    Surface out(960, 720);
    std::vector<PixelRect> changed;
    ASSERT_TRUE(scale(*s, page, c, out, false, changed));
    EXPECT_FALSE(scale(*s, page, c, out, false, changed)) << "the same picture again";
    ASSERT_TRUE(scale(*s, page, c, out, false, changed, 40)) << "the band comes";
    // 960 × 680 holds a picture of 906 × 680, 27 columns in from the left.
    EXPECT_EQ(out.pixels[0 * 960 + 26], BLACK) << "left of the picture";
    EXPECT_EQ(out.pixels[0 * 960 + 27], c[9]) << "the picture's first column";
    EXPECT_EQ(out.pixels[679 * 960 + 932], c[9]) << "the picture's last pixel";
    EXPECT_EQ(out.pixels[679 * 960 + 933], BLACK) << "right of the picture";
    for (int y = 680; y < 720; ++y)
        for (int x = 0; x < 960; ++x) ASSERT_EQ(out.pixels[y * 960 + x], BLACK) << "the band's pixel " << x << ", " << y;
    ASSERT_TRUE(scale(*s, page, c, out, false, changed)) << "the band goes";
    EXPECT_EQ(out.pixels, freshly(page, c, 960, 720).pixels) << "the band gone";
}

// An exposed window: everything redrawn, bars included, over whatever the surface held.
TEST(ScalePage, EverythingRedrawsOverGarbage) {
    std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT, 9);
    const auto c = colours(4);
    auto s = std::make_unique<Scaler>();
    Surface out(1920, 1080);
    std::vector<PixelRect> changed;
    scale(*s, page, c, out, false, changed);
    std::fill(out.pixels.begin(), out.pixels.end(), GARBAGE);
    scale(*s, page, c, out, true, changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(out.pixels[0], BLACK);                      // the left bar
    EXPECT_EQ(out.pixels[1919], BLACK);                   // the right bar
    EXPECT_EQ(out.pixels[540 * 1920 + 960], c[9]);        // the picture
    EXPECT_EQ(out.pixels, freshly(page, c, 1920, 1080).pixels);
}

}  // namespace
