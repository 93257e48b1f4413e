// The places of the screens' fixed texts: each text printed at its row and column with a line end.
#pragma once

#include <cstddef>
#include <string_view>

#include "display/display.h"

struct TextPlace {
    int row;
    int column;
};

// The texts of a screen's table, each at the place of the same rank.
template <std::size_t N>
void printPlacedTexts(Display& d, const TextPlace (&places)[N], const std::string_view (&texts)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        locate(d, places[i].row, places[i].column);
        printText(d, texts[i], true);
    }
}
