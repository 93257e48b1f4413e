/*
 * Scales the 640 × 350 page into a letterboxed 4:3 picture in a 32-bit surface, rewriting just the
 * window rows whose source rows changed. fit turns the surface's size into taps, which name the
 * two source pixels behind a target pixel and their blend, and scalePage applies them across and
 * down. The Scaler keeps the last page, colours and measurements; its valid flag says that the
 * surface still matches them, and clearing it forces a complete drawing.
 */
#include "host/sdl/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PixelRect letterbox(int width, int height) {
    PixelRect r;
    // 1920 × 1080 is wider than 4:3, as 5760 > 4320: the picture is 1440 × 1080 with bars of 240
    // at the sides.
    if (width * 3 > height * 4) {
        r.h = height;
        r.w = height * 4 / 3;
    } else {
        r.w = width;
        r.h = width * 3 / 4;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

std::vector<Tap> sharpTaps(int source, int target) {
    if (target <= 0) return {};
    // The source is enlarged by the smallest whole factor that reaches the target, then sampled
    // linearly, so that just pixels across a source edge are blended. From 2 pixels to 3, k is 2
    // and the samples fall at 0.17, 1.5 and 2.83 of 4: the first pixel, an even mix, the second
    // pixel.
    const int k = (target + source - 1) / source;
    const int enlarged = source * k;
    std::vector<Tap> taps(target);
    for (int i = 0; i < target; ++i) {
        const double at = (i + 0.5) * enlarged / target - 0.5;  // in the enlarged picture
        const double first = std::floor(at);
        const int a = std::max(0, std::min(enlarged - 1, static_cast<int>(first)));
        const int b = std::min(enlarged - 1, a + 1);
        Tap& t = taps[i];
        t.from = a / k;
        t.to = b / k;
        t.weight = t.from == t.to || at < 0 ? 0 : static_cast<int>(std::lround((at - first) * BLEND_STEPS));
        // An unblended tap names one source twice, so that scalePage does not redraw a row for a
        // neighbour it does not show.
        if (t.weight == 0) t.to = t.from;
        if (t.weight == BLEND_STEPS) {
            t.from = t.to;
            t.weight = 0;
        }
    }
    return taps;
}

namespace {

std::vector<ColumnRun> runsOf(const std::vector<Tap>& taps) {
    std::vector<ColumnRun> runs;
    for (const Tap& t : taps) {
        // Only unblended taps are joined. A blended one keeps a count of 1, and scaledLine relies
        // on that by writing one pixel for it.
        if (!runs.empty() && t.weight == 0 && runs.back().tap.weight == 0 && runs.back().tap.from == t.from)
            ++runs.back().count;
        else
            runs.push_back({t, 1});
    }
    return runs;
}

// a·(16 − w) + b·w over 16 in each byte: channels in any order.
void blendBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int w, std::size_t n) {
    // The weights add up to BLEND_STEPS, so the result stays within a byte: with w = 4, bytes 0
    // and 160 give 160 · 4 / 16 = 40.
    const auto wa = static_cast<std::uint16_t>(BLEND_STEPS - w);
    const auto wb = static_cast<std::uint16_t>(w);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb) / BLEND_STEPS);
}

// Works out each pair of colours at each weight in advance, so that a blended pixel costs one
// lookup. It must run again whenever s.colours changes.
void makeBlends(Scaler& s) {
    for (int w = 0; w <= BLEND_STEPS; ++w)
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                blendBytes(reinterpret_cast<std::uint8_t*>(&s.blends[w][a][b]),
                           reinterpret_cast<const std::uint8_t*>(&s.colours[a]),
                           reinterpret_cast<const std::uint8_t*>(&s.colours[b]), w, 4);
}

// Source row `y` scaled across, kept while the rows below are blended with it.
const std::uint32_t* scaledLine(Scaler& s, int y) {
    for (int i = 0; i < 2; ++i)
        if (s.lineRow[i] == y) return s.lines[i].data();
    // Dropping the lower row number keeps both lines of a blend in place: with 6 and 7 held,
    // asking for 7 and 8 replaces 6. The -1 of an empty slot counts as the oldest.
    const int slot = s.lineRow[0] < s.lineRow[1] ? 0 : 1;  // rows come in order: drop the older
    s.lineRow[slot] = y;
    std::uint32_t* out = s.lines[slot].data();
    // Reads the kept page, so scalePage has to copy the changed rows into it first.
    const std::uint8_t* in = s.shown + y * SCREEN_WIDTH;
    for (const ColumnRun& run : s.columns) {
        const Tap& t = run.tap;
        if (t.weight == 0) {
            out = std::fill_n(out, run.count, s.colours[in[t.from] & 15]);
        } else {
            *out++ = s.blends[t.weight][in[t.from] & 15][in[t.to] & 15];
        }
    }
    return s.lines[slot].data();
}

void fit(Scaler& s, int width, int height, int band) {
    // Skipped while the surface is valid and its measurements are the same; otherwise the taps are
    // worked out anew and the whole picture is drawn.
    if (s.valid && width == s.surfaceWidth && height == s.surfaceHeight && band == s.band) return;
    s.surfaceWidth = width;
    s.surfaceHeight = height;
    s.band = band;
    s.picture = letterbox(width, height - band);
    s.columns = runsOf(sharpTaps(SCREEN_WIDTH, s.picture.w));
    s.rows = sharpTaps(SCREEN_HEIGHT, s.picture.h);
    for (auto& line : s.lines) line.assign(static_cast<std::size_t>(std::max(0, s.picture.w)), 0);
    s.valid = false;
}

void fillRect(std::uint8_t* pixels, int pitch, const PixelRect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch) + r.x;
        std::fill_n(row, r.w, colour);
    }
}

}  // namespace

bool scalePage(Scaler& s, const std::uint8_t* page, const std::uint32_t* colours, std::uint32_t black,
               std::uint8_t* pixels, int pitch, int width, int height, int band, bool everything,
               std::vector<PixelRect>& changed) {
    changed.clear();
    fit(s, width, height, band);
    if (everything) s.valid = false;
    // A new colour can alter pixels in rows whose numbers did not change, so the row comparison
    // alone would miss it.
    if (!s.valid || std::memcmp(colours, s.colours, sizeof s.colours) != 0) {
        std::memcpy(s.colours, colours, sizeof s.colours);
        makeBlends(s);
        s.valid = false;
    }
    bool dirty[SCREEN_HEIGHT];
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        std::uint8_t* kept = s.shown + y * SCREEN_WIDTH;
        const std::uint8_t* now = page + y * SCREEN_WIDTH;
        dirty[y] = !s.valid || std::memcmp(kept, now, SCREEN_WIDTH) != 0;
        // The copy is skipped when the caller passes the kept page itself.
        if (dirty[y] && kept != now) std::memcpy(kept, now, SCREEN_WIDTH);
    }
    const PixelRect& p = s.picture;
    if (!s.valid) {
        // The bars above, below (the band among them), left and right of the picture: only after a
        // new size, band or colours.
        const PixelRect bars[4] = {{0, 0, width, p.y},
                                   {0, p.y + p.h, width, height - p.y - p.h},
                                   {0, p.y, p.x, p.h},
                                   {p.x + p.w, p.y, width - p.x - p.w, p.h}};
        for (const PixelRect& bar : bars)
            if (bar.w > 0 && bar.h > 0) fillRect(pixels, pitch, bar, black);
    }
    // Lines held from the last call may show old rows or colours.
    s.lineRow[0] = s.lineRow[1] = -1;
    const std::size_t rowBytes = static_cast<std::size_t>(p.w) * 4;
    int copiedFrom = -1;  // the source row of the unblended window row written just above
    for (int y = 0; y < p.h; ++y) {
        const Tap& t = s.rows[y];
        // A blended row depends on two source rows and is redrawn when either changed.
        if (!dirty[t.from] && !dirty[t.to]) {
            copiedFrom = -1;
            continue;
        }
        auto* out = pixels + static_cast<std::ptrdiff_t>(p.y + y) * pitch + static_cast<std::ptrdiff_t>(p.x) * 4;
        if (t.weight == 0) {
            // A source row's run of window rows: the first one scaled, the others copied from it.
            std::memcpy(out, copiedFrom == t.from ? out - pitch : reinterpret_cast<const std::uint8_t*>(scaledLine(s, t.from)),
                        rowBytes);
            copiedFrom = t.from;
        } else {
            blendBytes(out, reinterpret_cast<const std::uint8_t*>(scaledLine(s, t.from)),
                       reinterpret_cast<const std::uint8_t*>(scaledLine(s, t.to)), t.weight, rowBytes);
            copiedFrom = -1;
        }
        // Adjoining rows grow one rectangle: rows 10, 11, 12 and 20 give two, of heights 3 and 1.
        if (!changed.empty() && changed.back().y + changed.back().h == p.y + y)
            ++changed.back().h;
        else
            changed.push_back({p.x, p.y + y, p.w, 1});
    }
    if (s.valid) return false;
    // The report covers the bars as well as the picture. The flag is set last because the steps
    // above still test it.
    changed.assign(1, {0, 0, width, height});
    s.valid = true;
    return true;
}
