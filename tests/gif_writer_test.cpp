// The GIF encoder, read back with giflib: sizes, the 16 colours, every pixel, the delays.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "display/display.h"
#include "tools/replay/gif_writer.h"

namespace {

using Page = std::vector<std::uint8_t>;

// Noise fills the code table many times over; the stripes and the flat page give long runs.
std::vector<Page> testPages() {
    Page noise(SCREEN_WIDTH * SCREEN_HEIGHT), stripes(noise.size()), flat(noise.size(), 9);
    std::mt19937 random(11);
    for (auto& p : noise) p = static_cast<std::uint8_t>(random() % 16);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) stripes[y * SCREEN_WIDTH + x] = static_cast<std::uint8_t>((x / 7 + y) % 16);
    return {noise, stripes, flat};
}

// A page as the display holds it: two pixels a byte, the left one in the low four bits.
Page packed(const Page& colours) {
    Page page(PAGE_BYTES);
    for (std::size_t i = 0; i < colours.size(); ++i) page[i / 2] |= colours[i] << (i % 2) * 4;
    return page;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint32_t> colours;
    std::vector<Page> images;
    std::vector<int> delays;
    std::vector<std::string> placements;  // each image's left, top, width and height
};

class GifWriterTest : public ::testing::Test {
protected:
    // One file per test: ctest runs them side by side.
    std::string path = ::testing::TempDir() + "gif_writer_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gif";

    void write(const std::vector<Page>& pages, const std::vector<long double>& times, PictureAspect aspect) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        GifRecorder gif;
        ASSERT_TRUE(gifBegin(gif, file, aspect));
        for (std::size_t i = 0; i < pages.size(); ++i) ASSERT_TRUE(gifAddFrame(gif, packed(pages[i]).data(), times[i]));
        ASSERT_TRUE(gifFinish(gif));
        ASSERT_EQ(std::fclose(file), 0);
    }

    Decoded decode() {
        Decoded out;
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
            ADD_FAILURE() << "giflib cannot read the file: " << GifErrorString(gif ? gif->Error : error);
            if (gif) DGifCloseFile(gif, &error);
            return out;
        }
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        for (int i = 0; gif->SColorMap && i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            out.colours.push_back(static_cast<std::uint32_t>(c.Red) << 16 | c.Green << 8 | c.Blue);
        }
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            out.images.emplace_back(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
            const GifImageDesc& at = image.ImageDesc;
            out.placements.push_back(std::to_string(at.Left) + "," + std::to_string(at.Top) + " " +
                                     std::to_string(at.Width) + "x" + std::to_string(at.Height));
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            out.delays.push_back(control.DelayTime);
        }
        DGifCloseFile(gif, &error);
        return out;
    }
};

TEST_F(GifWriterTest, DecodesToTheSamePixelsAndColours) {
    const std::vector<Page> pages = testPages();
    write(pages, {10, 10.05L, 10.25L}, PictureAspect::native);
    const Decoded gif = decode();
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 350);
    ASSERT_EQ(gif.colours.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gif.colours[i], paletteCodeToRgb(DEFAULT_PALETTE[i])) << i;
    ASSERT_EQ(gif.images.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_TRUE(gif.images[i] == pages[i]) << "frame " << i;
    EXPECT_EQ(gif.placements, std::vector<std::string>(3, "0,0 640x350")) << "each frame covers the screen";
    // Each frame stays until the next one's time; the last as long as the one before it.
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 20, 20}));
}

TEST_F(GifWriterTest, FourByThreeRepeatsRows) {
    const Page stripes = testPages()[1];
    write({stripes}, {0}, PictureAspect::fourByThree);
    const Decoded gif = decode();
    EXPECT_EQ(gif.width, 640);
    ASSERT_EQ(gif.height, 480);
    ASSERT_EQ(gif.images.size(), 1u);
    EXPECT_EQ(gif.placements[0], "0,0 640x480");
    int previous = -1;
    for (int row = 0; row < 480; ++row) {
        const int source = row * 350 / 480;
        EXPECT_LE(source - previous, 1) << "no row is skipped";
        previous = source;
        const Page expected(stripes.begin() + source * 640, stripes.begin() + (source + 1) * 640);
        const Page actual(gif.images[0].begin() + row * 640, gif.images[0].begin() + (row + 1) * 640);
        EXPECT_TRUE(actual == expected) << "row " << row;
    }
    EXPECT_EQ(previous, 349);
}

// Browsers loop the animation without end: right after the 16 colours, the application
// extension NETSCAPE2.0 with its loop sub-block, loop count 0.
TEST_F(GifWriterTest, LoopsWithoutEnd) {
    write({testPages()[2]}, {0}, PictureAspect::native);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> bytes(80);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    const std::string header = "GIF89a";
    ASSERT_GE(bytes.size(), 80u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), header) << "the loop extension needs GIF89a";
    // 6 bytes of signature, 7 of screen descriptor, 16 colours of 3 bytes.
    const std::vector<unsigned char> loop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                             '2',  '.',  '0', 3, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 61, bytes.begin() + 61 + 19), loop)
        << "the bytes after the colour table are not NETSCAPE2.0 with loop count 0";
}

// Delays in hundredths are rounded on the clock from the first frame, so they never drift.
TEST_F(GifWriterTest, DelaysAddUpToTheClock) {
    const Page flat = testPages()[2];
    std::vector<long double> times;
    for (int k = 0; k <= 60; ++k) times.push_back(43200 + k / 60.0L);
    write(std::vector<Page>(times.size(), flat), times, PictureAspect::native);
    const Decoded gif = decode();
    ASSERT_EQ(gif.delays.size(), times.size());
    EXPECT_EQ(std::vector<int>(gif.delays.begin(), gif.delays.begin() + 6), (std::vector<int>{2, 1, 2, 2, 1, 2}));
    int sum = 0;
    for (std::size_t i = 0; i + 1 < gif.delays.size(); ++i) sum += gif.delays[i];
    EXPECT_EQ(sum, 100);
}

}  // namespace
