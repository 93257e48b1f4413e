// The floor of an extended-precision value without the switch of the x87 rounding mode that
// std::floor on long double costs twice a call.
#pragma once

#include <cmath>
#include <cstdint>

// floor(z) for |z| < 2^52. Every whole number and its successor are doubles there, so the
// nearest double of z truncates to the floor or to one above it, and one exact comparison with
// z tells which.
inline std::int64_t floorToInteger(long double z) {
    const auto k = static_cast<std::int64_t>(static_cast<double>(z));
    return z < k ? k - 1 : k;
}

// The same bits as std::floor(z): zero keeps its sign, and what lies outside that range (also
// infinities and NaN) takes std::floor.
inline long double floorOf(long double z) {
    if (z == 0) return z;
    if (!(z > -0x1p52L && z < 0x1p52L)) return std::floor(z);
    return static_cast<long double>(floorToInteger(z));
}
