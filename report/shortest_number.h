// The shortest text that reads back to the same double, in the form std::to_chars gives it: the
// fixed or the scientific notation, whichever is shorter (fixed when both are as long). The
// browser's C++ library has no floating-point to_chars; there the same text is found with printf.
#pragma once

#include <cstddef>

constexpr std::size_t SHORTEST_NUMBER_CAPACITY = 32;

// Writes the text to out; returns its length.
std::size_t shortestNumber(double value, char* out);
// The same text found with printf and strtod alone.
std::size_t shortestNumberByPrintf(double value, char* out);
