// Number formats: the free format of whole numbers and the format ".##".
#pragma once

#include <string_view>

#include "display/display.h"

// The characters of a formatted number, held without allocation.
struct NumberText {
    char text[40] = {};
    int length = 0;
    std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

// Both formats start from |value| to 16 significant digits, rounded half up from its exact value.
NumberText freeFormat(double value);                            // without sign and trailing space
NumberText formatTwoDecimals(double value);                     // the text of ".##"
void printNumber(Display& d, double value, bool lineEnd);
void printFormatted(Display& d, std::string_view format, double value, bool lineEnd);
