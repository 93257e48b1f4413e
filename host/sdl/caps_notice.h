// While Caps Lock is on the window says so under the picture, in a band outside the 640 × 350
// page: the keys are case-sensitive, and full screen hides the window's title.
#pragma once

#include <vector>

#include "host/sdl/scaler.h"

constexpr char CAPS_NOTICE[] = "Caps Lock";

// The band's height at the bottom of a surface of the size; 0 where the surface is too small
// to give one. The picture is letterboxed into the rest.
int noticeBand(int width, int height);

// The notice's lit pixels in the band of a surface of the size, as rectangles: the font's 8 × 14
// glyphs enlarged by a whole factor and centred in the band.
std::vector<PixelRect> noticeRuns(int width, int height);
