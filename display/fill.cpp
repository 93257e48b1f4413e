#include "display/fill.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

[[gnu::noinline]] void fillRow(std::uint8_t* row, int value, std::size_t width) {
    std::memset(row, value, width);
}

namespace {

// The pixels alone in their byte at either end of a row's run, merged just after the run while
// their line is still at hand.
inline void mergeEnds(std::uint8_t* row, std::size_t width, std::uint8_t colour, bool leftAlone, bool rightAlone) {
    if (leftAlone) row[-1] = static_cast<std::uint8_t>((row[-1] & 0x0F) | colour << 4);
    if (rightAlone) row[width] = static_cast<std::uint8_t>((row[width] & 0xF0) | colour);
}

// The rows of a wide fill, a library call a row. The fields are taken into locals: a byte store
// could alias them.
void wideRowsByRow(std::uint8_t* first, const WideRows& w) {
    const std::size_t width = w.width, stride = w.stride;
    const int rows = w.rows;
    const std::uint8_t colour = w.colour;
    const bool leftAlone = w.leftAlone, rightAlone = w.rightAlone;
    const auto both = static_cast<std::uint8_t>(colour * 0x11);
    std::uint8_t* row = first;
    for (int r = 0; r < rows; ++r, row += stride) {
        fillRow(row, both, width);
        mergeEnds(row, width, colour, leftAlone, rightAlone);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// With 32-byte stores, all the rows in one call and no call a row: for runs of 100 – 300 bytes a
// library call per row costs more than the stores (7.2 against 4.4 µs for a frame's fills in a
// trial). The stores between the first and the last lie on 32-byte boundaries, so that none
// straddles two cache lines (the cam window's rows start 22 bytes into a line; 1.5 µs of the
// ellipse frame).
[[gnu::target("avx2")]] void wideRowsAvx2(std::uint8_t* first, const WideRows& w) {
    const std::size_t width = w.width, stride = w.stride;
    const int rows = w.rows;
    const std::uint8_t colour = w.colour;
    const bool leftAlone = w.leftAlone, rightAlone = w.rightAlone;
    const __m256i block = _mm256_set1_epi8(static_cast<char>(colour * 0x11));
    std::uint8_t* row = first;
    for (int r = 0; r < rows; ++r, row += stride) {
        std::uint8_t* const end = row + width;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), block);
        auto* at = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(row) + 32) & ~std::uintptr_t{31});
        for (; at + 32 <= end; at += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(at), block);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), block);
        mergeEnds(row, width, colour, leftAlone, rightAlone);
    }
}
#endif

}  // namespace

void fillWideRows(std::uint8_t* first, const WideRows& w, [[maybe_unused]] WideFill path) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (path == WideFill::widest && __builtin_cpu_supports("avx2")) return wideRowsAvx2(first, w);
#endif
    wideRowsByRow(first, w);
}
