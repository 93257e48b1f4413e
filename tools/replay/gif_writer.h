// An animated GIF of display pages: 640 × 350 in the display's 16 colours, or 640 × 480 (4:3)
// with rows repeated, each frame shown until the next one's time on the virtual clock. giflib
// encodes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/replay/picture_rows.h"

struct GifFileType;

// A frame is written once the next one arrives, when its delay is known.
struct GifRecorder {
    std::FILE* file = nullptr;
    GifFileType* encoder = nullptr;    // giflib's, from gifBegin to gifFinish
    bool writeFailed = false;          // the file refused bytes
    PictureAspect aspect = PictureAspect::native;
    std::vector<std::uint8_t> pending;  // the last frame given, not yet written
    bool hasPending = false;
    long double firstTime = 0;          // seconds of the first frame
    long pendingCentiseconds = 0;       // the pending frame's time since the first, rounded
    long lastDelay = 0;                 // the delay of the frame written last, in centiseconds
};

// Writes the header, the 16 colours and the endless loop; false on a write error.
bool gifBegin(GifRecorder& gif, std::FILE* file, PictureAspect aspect);
// Adds a 640 × 350 page of colour numbers taken at `seconds` on the virtual clock.
bool gifAddFrame(GifRecorder& gif, const std::uint8_t* page, long double seconds);
// Writes the last frame, shown as long as the one before it, and the trailer.
bool gifFinish(GifRecorder& gif);
// Frees the encoder of a GIF that will not be kept (another output failed), writing nothing more.
void gifAbandon(GifRecorder& gif);
