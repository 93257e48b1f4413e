/*
 * Turns a double into its shortest text, with std::to_chars or, under Emscripten, with a search by
 * printf. The search finds the fewest digits that read back, builds the fixed notation from them
 * and the exponent, and keeps the shorter form. Callers must go by the returned length, as a
 * terminating zero is not promised.
 */
#include "report/shortest_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <charconv>
#endif

std::size_t shortestNumber(double value, char* out) {
#ifdef __EMSCRIPTEN__
    return shortestNumberByPrintf(value, out);
#else
    return static_cast<std::size_t>(std::to_chars(out, out + SHORTEST_NUMBER_CAPACITY, value).ptr - out);
#endif
}

std::size_t shortestNumberByPrintf(double value, char* out) {
    if (!std::isfinite(value) || value == 0) {
        // Negative zero compares equal to zero, and a NaN compares with nothing, so their signs
        // are read with signbit.
        const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                           : std::isinf(value) ? (value < 0 ? "-inf" : "inf")
                           : std::signbit(value) ? "-0" : "0";
        std::strcpy(out, text);
        return std::strlen(text);
    }
    // The fewest significant digits that read back to the value.
    char scientific[SHORTEST_NUMBER_CAPACITY];
    // The precision counts digits after the point: 0 to 16 stand for 1 to 17 significant digits,
    // and 17 are enough for any double.
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
        if (std::strtod(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    // "-d.ddde±XX": the sign, the digits and the exponent.
    const std::string text = scientific;
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    std::string digits = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    // 1500 is 1.5e+03: with two digits and exponent 3 nothing is left after the point. The largest
    // double has 309 digits, which fit the buffer.
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, as exact as the double holds it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else if (exponent < 0) {
        // 2.5e-04 has exponent -4, so three zeros come after the point: 0.00025.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // 1.25e+01 has exponent 1, so two digits stand before the point: 12.5.
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    if (negative) fixed.insert(0, "-");
    // 0.00025 and 2.5e-04 are equally long, and the fixed form wins; 100000 loses to 1e+05.
    const std::string& shortest = fixed.size() <= text.size() ? fixed : text;
    std::memcpy(out, shortest.data(), shortest.size());
    return shortest.size();
}
