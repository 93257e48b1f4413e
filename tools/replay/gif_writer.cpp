#include "tools/replay/gif_writer.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "display/display.h"

namespace {

constexpr int MIN_CODE_SIZE = 4;  // 16 colours
constexpr int CLEAR_CODE = 1 << MIN_CODE_SIZE;
constexpr int END_CODE = CLEAR_CODE + 1;
constexpr int MAX_CODE = 4095;
constexpr int FOUR_BY_THREE_HEIGHT = SCREEN_WIDTH * 3 / 4;

void put(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes);
}

void put16(std::vector<std::uint8_t>& out, long value) {
    put(out, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8 & 0xFF)});
}

bool writeAll(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Codes packed from the lowest bit up, cut into sub-blocks of at most 255 bytes.
struct BitPacker {
    std::vector<std::uint8_t>& out;
    std::uint8_t block[255] = {};
    int blockSize = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;

    void byte(std::uint8_t b) {
        block[blockSize++] = b;
        if (blockSize == 255) flushBlock();
    }
    void flushBlock() {
        if (blockSize == 0) return;
        out.push_back(static_cast<std::uint8_t>(blockSize));
        out.insert(out.end(), block, block + blockSize);
        blockSize = 0;
    }
    void code(int value, int size) {
        bits |= static_cast<std::uint32_t>(value) << bitCount;
        bitCount += size;
        for (; bitCount >= 8; bitCount -= 8, bits >>= 8) byte(static_cast<std::uint8_t>(bits & 0xFF));
    }
    void finish() {
        if (bitCount > 0) byte(static_cast<std::uint8_t>(bits & 0xFF));
        bits = 0;
        bitCount = 0;
        flushBlock();
        out.push_back(0);
    }
};

// The LZW table: the code of a known string followed by one more colour, 0 where unknown.
struct CodeTable {
    std::uint16_t next[MAX_CODE + 1][16];
};

int sourceRow(int row, GifAspect aspect) {
    return aspect == GifAspect::native ? row : row * SCREEN_HEIGHT / FOUR_BY_THREE_HEIGHT;
}

void encodePixels(const std::uint8_t* page, GifAspect aspect, std::vector<std::uint8_t>& out) {
    auto table = std::make_unique<CodeTable>();
    BitPacker packer{out};
    out.push_back(MIN_CODE_SIZE);
    int size = MIN_CODE_SIZE + 1;
    int lastCode = END_CODE;
    packer.code(CLEAR_CODE, size);
    int prefix = -1;
    for (int row = 0; row < gifHeight(aspect); ++row) {
        const std::uint8_t* line = page + sourceRow(row, aspect) * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int colour = line[x] & 15;
            if (prefix < 0) {
                prefix = colour;
                continue;
            }
            if (const int known = table->next[prefix][colour]) {
                prefix = known;
                continue;
            }
            packer.code(prefix, size);
            table->next[prefix][colour] = static_cast<std::uint16_t>(++lastCode);
            // The decoder widens its codes once the table outgrows them.
            if (lastCode >= 1 << size && size < 12) ++size;
            if (lastCode == MAX_CODE) {
                packer.code(CLEAR_CODE, size);
                std::memset(table.get(), 0, sizeof(CodeTable));
                size = MIN_CODE_SIZE + 1;
                lastCode = END_CODE;
            }
            prefix = colour;
        }
    }
    packer.code(prefix, size);
    packer.code(END_CODE, size);
    packer.finish();
}

bool writeImage(GifRecorder& gif, long delay) {
    std::vector<std::uint8_t>& out = gif.bytes;
    out.clear();
    // Graphic control: leave the frame in place, no transparent colour.
    put(out, {0x21, 0xF9, 0x04, 0x04});
    put16(out, delay);
    put(out, {0x00, 0x00});
    put(out, {0x2C});
    put16(out, 0);
    put16(out, 0);
    put16(out, SCREEN_WIDTH);
    put16(out, gifHeight(gif.aspect));
    put(out, {0x00});
    encodePixels(gif.pending.data(), gif.aspect, out);
    gif.lastDelay = delay;
    return writeAll(gif.file, out);
}

long centiseconds(long double seconds) { return std::lround(seconds * 100); }

}  // namespace

int gifHeight(GifAspect aspect) { return aspect == GifAspect::native ? SCREEN_HEIGHT : FOUR_BY_THREE_HEIGHT; }

bool gifBegin(GifRecorder& gif, std::FILE* file, GifAspect aspect) {
    gif.file = file;
    gif.aspect = aspect;
    gif.hasPending = false;
    std::vector<std::uint8_t> out;
    put(out, {'G', 'I', 'F', '8', '9', 'a'});
    put16(out, SCREEN_WIDTH);
    put16(out, gifHeight(aspect));
    put(out, {0xB3, 0x00, 0x00});  // a global table of 16 colours of 8 bits
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(DEFAULT_PALETTE[i]);
        put(out, {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb)});
    }
    put(out, {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00});
    return writeAll(file, out);
}

bool gifAddFrame(GifRecorder& gif, const std::uint8_t* page, long double seconds) {
    bool written = true;
    long at = 0;
    if (!gif.hasPending) {
        gif.firstTime = seconds;
    } else {
        // Rounded from the first frame on, so that the delays add up to the clock's time.
        at = centiseconds(seconds - gif.firstTime);
        const long delay = at - gif.pendingCentiseconds;
        written = writeImage(gif, delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay);
    }
    gif.pending.assign(page, page + SCREEN_WIDTH * SCREEN_HEIGHT);
    gif.hasPending = true;
    gif.pendingCentiseconds = at;
    return written;
}

bool gifFinish(GifRecorder& gif) {
    bool written = !gif.hasPending || writeImage(gif, gif.lastDelay);
    gif.hasPending = false;
    return written && std::fputc(0x3B, gif.file) != EOF;
}
