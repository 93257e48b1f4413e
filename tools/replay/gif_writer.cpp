/*
 * Encodes display pages through giflib as a looping GIF, running one page behind its input.
 * gifBegin opens the encoder and writes the header, gifAddFrame writes the page held back and then
 * stores the new one, and gifFinish or gifAbandon closes the encoder. giflib sends its output back
 * through writeBytes, which finds the GifRecorder by the pointer given to EGifOpen, so the
 * recorder must not move in memory until the encoder is closed.
 */
#include "tools/replay/gif_writer.h"

#include <gif_lib.h>

#include <cmath>

#include "display/display.h"
#include "display/present.h"

namespace {

constexpr int COLOUR_BITS = 4;  // 16 colours

// The short count tells giflib of the failure, while writeFailed stays set, so that later calls
// report it too.
int writeBytes(GifFileType* encoder, const GifByteType* bytes, int length) {
    auto& gif = *static_cast<GifRecorder*>(encoder->UserData);
    if (gif.file == nullptr) return length;  // abandoned: the encoder only frees itself
    const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(length), gif.file);
    if (written != static_cast<std::size_t>(length)) gif.writeFailed = true;
    return static_cast<int>(written);
}

// The application extension that makes browsers loop the animation without end.
bool putEndlessLoop(GifFileType* encoder) {
    const GifByteType loop[] = {1, 0, 0};  // sub-block 1: loop count 0, endless
    return EGifPutExtensionLeader(encoder, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(encoder, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(encoder, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(encoder) == GIF_OK;
}

bool writeImage(GifRecorder& gif, long delay) {
    // Leave the frame in place, no transparent colour.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    // The null colour map makes the image use the 16 global colours from gifBegin; false means the
    // rows are not interlaced.
    bool written = EGifPutExtension(gif.encoder, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
                   EGifPutImageDesc(gif.encoder, 0, 0, SCREEN_WIDTH, pictureHeight(gif.aspect), false, nullptr) == GIF_OK;
    GifPixelType line[SCREEN_WIDTH];
    for (int row = 0; written && row < pictureHeight(gif.aspect); ++row) {
        const std::uint8_t* source = gif.pending.data() + sourceRow(row, gif.aspect) * SCREEN_WIDTH;
        // The mask keeps each index within the 16-entry colour map.
        for (int x = 0; x < SCREEN_WIDTH; ++x) line[x] = source[x] & 15;
        written = EGifPutLine(gif.encoder, line, SCREEN_WIDTH) == GIF_OK;
    }
    gif.lastDelay = delay;
    return written && !gif.writeFailed;
}

long centiseconds(long double seconds) { return std::lround(seconds * 100); }

}  // namespace

bool gifBegin(GifRecorder& gif, std::FILE* file, PictureAspect aspect) {
    gif.file = file;
    gif.aspect = aspect;
    gif.hasPending = false;
    gif.writeFailed = false;
    int error = 0;
    gif.encoder = EGifOpen(&gif, writeBytes, &error);
    if (gif.encoder == nullptr) return false;
    // Extension blocks, here the delays and the loop, need GIF89a, and the version must be set
    // before the screen descriptor writes the header.
    EGifSetGifVersion(gif.encoder, true);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(DEFAULT_PALETTE[i]);
        colours[i] = GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                  static_cast<GifByteType>(rgb)};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    const bool written = map != nullptr &&
                         EGifPutScreenDesc(gif.encoder, SCREEN_WIDTH, pictureHeight(aspect), COLOUR_BITS, 0, map) == GIF_OK &&
                         putEndlessLoop(gif.encoder);
    // giflib keeps its own copy of the map, and freeing null is harmless.
    GifFreeMapObject(map);
    return written && !gif.writeFailed;
}

bool gifAddFrame(GifRecorder& gif, const std::uint8_t* page, long double seconds) {
    bool written = true;
    long at = 0;
    if (!gif.hasPending) {
        gif.firstTime = seconds;
    } else {
        // Rounded from the first frame on, so that the delays add up to the clock's time.
        at = centiseconds(seconds - gif.firstTime);
        // Pages at 0, 0.014 and 0.028 s round to 0, 1 and 3, giving delays of 1 and 2; rounding
        // each gap alone would give 1 and 1.
        const long delay = at - gif.pendingCentiseconds;
        // A GIF delay is an unsigned 16-bit number, hence the limits.
        written = writeImage(gif, delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay);
    }
    gif.pending.resize(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    unpackPage(page, gif.pending.data());
    gif.hasPending = true;
    gif.pendingCentiseconds = at;
    return written;
}

bool gifFinish(GifRecorder& gif) {
    // A lone frame has no earlier delay to repeat and takes lastDelay as it stands, 0 in a new
    // recorder.
    bool written = gif.encoder != nullptr && (!gif.hasPending || writeImage(gif, gif.lastDelay));
    gif.hasPending = false;
    // Closing writes the trailer and frees the encoder whatever went before.
    int error = 0;
    if (gif.encoder != nullptr && EGifCloseFile(gif.encoder, &error) != GIF_OK) written = false;
    gif.encoder = nullptr;
    return written && !gif.writeFailed;
}

void gifAbandon(GifRecorder& gif) {
    // This must come before the close, which still sends bytes to writeBytes; with no file they
    // are dropped and reported as written.
    gif.file = nullptr;
    gif.hasPending = false;
    int error = 0;
    if (gif.encoder != nullptr) EGifCloseFile(gif.encoder, &error);
    gif.encoder = nullptr;
}
