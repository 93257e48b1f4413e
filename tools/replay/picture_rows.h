// The shape of a picture that camsim-replay writes, PNG or GIF: the page's 640 × 350, or 640 ×
// 480 with rows repeated, as the page looked on a 4:3 monitor.
#pragma once

#include "display/display.h"

enum class PictureAspect { native, fourByThree };

constexpr int FOUR_BY_THREE_HEIGHT = SCREEN_WIDTH * 3 / 4;

constexpr int pictureHeight(PictureAspect aspect) {
    return aspect == PictureAspect::native ? SCREEN_HEIGHT : FOUR_BY_THREE_HEIGHT;
}

// The page's pixel row shown in row `row` of a picture of that aspect.
constexpr int sourceRow(int row, PictureAspect aspect) {
    return aspect == PictureAspect::native ? row : row * SCREEN_HEIGHT / FOUR_BY_THREE_HEIGHT;
}
