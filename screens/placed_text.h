// Fixed texts of the screens, each placed at its row and column and printed with a line end.
#pragma once

#include <cstddef>
#include <string_view>

#include "display/display.h"

struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

template <std::size_t N>
void printPlacedTexts(Display& d, const PlacedText (&texts)[N]) {
    for (const PlacedText& placed : texts) {
        locate(d, placed.row, placed.column);
        printText(d, placed.text, true);
    }
}
