#include "display/draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "display/fill.h"

namespace {

// Scales and parameters can be driven so far that pixels lie beyond any 16-bit or even 64-bit
// range. Coordinates are held as 64-bit integers saturated at ±2^60, and lines are clipped in
// exact 128-bit arithmetic, so the visible part of a line towards a far point lies on the true
// line; only a point beyond 2^60 pixels is moved (to the bound) before clipping.
constexpr std::int64_t FAR_BOUND = std::int64_t{1} << 60;
using Wide = __int128;

// The vertical offsets of a circle are scaled so that it looks round on a 4:3 screen.
constexpr double CIRCLE_ASPECT = (350.0 / 640.0) * (4.0 / 3.0);

// The largest radius traced: the layer keeps pixels in the signed 16-bit range.
constexpr float MAX_RADIUS = 32767.0f;

struct Pixel {
    std::int64_t x;
    std::int64_t y;
};

struct Rect {
    int left, top, right, bottom;
};

bool isFinite(PixelPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::int64_t saturate(double c) {
    if (c >= static_cast<double>(FAR_BOUND)) return FAR_BOUND;
    if (c <= -static_cast<double>(FAR_BOUND)) return -FAR_BOUND;
    return static_cast<std::int64_t>(c);
}

Pixel toWide(PixelPoint p) { return {saturate(p.x), saturate(p.y)}; }

Rect viewRect(const DrawState& draw) { return {draw.viewLeft, draw.viewTop, draw.viewRight, draw.viewBottom}; }

constexpr Rect SCREEN_RECT{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};

bool inside(Rect r, std::int64_t x, std::int64_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A parameter along a segment, num / den with den > 0.
struct Fraction {
    Wide num;
    Wide den;
};

bool less(Fraction a, Fraction b) { return a.num * b.den < b.num * a.den; }

// delta × t rounded to the nearest whole number, halves upwards.
std::int64_t scaledRounded(Wide delta, Fraction t) {
    const Wide twice = 2 * delta * t.num + t.den;
    const Wide divisor = 2 * t.den;
    Wide quotient = twice / divisor;
    if (twice % divisor != 0 && twice < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

// Cuts the segment a–b to the rectangle (Liang–Barsky, exact). The crossing points are rounded
// to the nearest pixel, which keeps them inside: the true crossing lies on the closed rectangle.
bool clipSegment(Pixel& a, Pixel& b, Rect r) {
    if (inside(r, a.x, a.y) && inside(r, b.x, b.y)) return true;  // the common case: nothing to cut
    const Wide dx = b.x - a.x;
    const Wide dy = b.y - a.y;
    Fraction enter{0, 1};
    Fraction leave{1, 1};
    // The part of the segment with p·t ≤ q.
    auto limit = [&](Wide p, Wide q) {
        if (p == 0) return q >= 0;
        if (p < 0) {
            const Fraction t{-q, -p};
            if (less(enter, t)) enter = t;
        } else {
            const Fraction t{q, p};
            if (less(t, leave)) leave = t;
        }
        return true;
    };
    if (!limit(-dx, a.x - r.left) || !limit(dx, r.right - a.x) || !limit(-dy, a.y - r.top) ||
        !limit(dy, r.bottom - a.y))
        return false;
    if (less(leave, enter)) return false;
    const Pixel start = a;
    a = {start.x + scaledRounded(dx, enter), start.y + scaledRounded(dy, enter)};
    b = {start.x + scaledRounded(dx, leave), start.y + scaledRounded(dy, leave)};
    return true;
}

// Bresenham between two pixels on the screen, both included; returns the pixels set. The axes,
// ticks, box sides and window frames are horizontal or vertical: their pixels are the run
// Bresenham steps along, written without its decisions. The page is looked up once, since a
// pixel write could otherwise alias the page number and force it to be read again each step.
std::uint64_t rasterise(Display& d, Pixel a, Pixel b, int colour) {
    std::uint8_t* const page = d.pixels[d.screen.drawPage];
    const auto value = static_cast<std::uint8_t>(colour);
    int x = static_cast<int>(a.x);
    int y = static_cast<int>(a.y);
    const int x1 = static_cast<int>(b.x);
    const int y1 = static_cast<int>(b.y);
    if (y == y1) {
        const int left = std::min(x, x1);
        const int right = std::max(x, x1);
        fillPixelRows(page, ROW_BYTES, left, right, y, y, value, d.wideFill);
        return static_cast<std::uint64_t>(right - left + 1);
    }
    if (x == x1) {
        const int top = std::min(y, y1);
        const int rows = std::max(y, y1) - top + 1;
        fillColumn(page + top * ROW_BYTES + (x >> 1), (x & 1) * 4, value, rows, ROW_BYTES);
        return static_cast<std::uint64_t>(rows);
    }
    const int dx = x1 > x ? x1 - x : x - x1;
    const int dy = y1 > y ? y - y1 : y1 - y;  // negative
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    std::uint64_t count = 0;
    for (;;) {
        putPixel(page, x, y, value);
        ++count;
        if (x == x1 && y == y1) return count;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

std::uint64_t segment(Display& d, Pixel a, Pixel b, Rect clip, int colour) {
    if (!clipSegment(a, b, clip)) return 0;
    return rasterise(d, a, b, colour);
}

std::uint64_t boxOutline(Display& d, Pixel a, Pixel b, Rect clip, int colour) {
    const Pixel c{b.x, a.y};
    const Pixel e{a.x, b.y};
    return segment(d, a, c, clip, colour) + segment(d, c, b, clip, colour) + segment(d, b, e, clip, colour) +
           segment(d, e, a, clip, colour);
}

void filledBox(Display& d, Pixel a, Pixel b, int colour) {
    const Rect view = viewRect(d.draw);
    const std::int64_t left = std::max<std::int64_t>(std::min(a.x, b.x), view.left);
    const std::int64_t right = std::min<std::int64_t>(std::max(a.x, b.x), view.right);
    const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y), view.top);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y), view.bottom);
    if (left > right || top > bottom) return;
    fillRect(d, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom),
             colour);
}

void checkColour(const char* operation, int colour, int lowest) {
    if (colour < lowest || colour > 15)
        programmingError(operation, lowest < 0 ? "colour outside -1 … 15" : "colour outside 0 … 15", colour);
}

void note(Display& d, std::uint64_t count) {
    if (count > 0) noteDrawn(d, count);
}

void line(Display& d, PixelPoint start, PixelPoint end, int colour, LineKind kind) {
    if (!isFinite(start) || !isFinite(end)) return;
    if (colour == -1) colour = d.screen.foreground;
    const Pixel a = toWide(start);
    const Pixel b = toWide(end);
    switch (kind) {
    case LINE:
        note(d, segment(d, a, b, viewRect(d.draw), colour));
        return;
    case BOX:
        note(d, boxOutline(d, a, b, viewRect(d.draw), colour));
        return;
    case FILLED_BOX:
        filledBox(d, a, b, colour);
        return;
    }
}

void checkLine(int colour, LineKind kind) {
    checkColour("drawLine", colour, -1);
    if (kind < LINE || kind > FILLED_BOX) programmingError("drawLine", "kind other than 0, 1 or 2", kind);
}

// A float below 2^22 in magnitude as the whole number nearbyint rounds it to (halves to even,
// the default rounding mode): the sum with 1.5·2^23 lies where floats are whole numbers, so its
// bits count up from those of 1.5·2^23.
bool roundSmall(float v, int& rounded) {
#if FLT_EVAL_METHOD == 0
    constexpr float SHIFT = 12582912.0f;
    constexpr std::int32_t SHIFT_BITS = 0x4B400000;
    if (!(std::fabs(v) < 4194304.0f)) return false;
    const float shifted = v + SHIFT;
    std::int32_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    rounded = bits - SHIFT_BITS;
    return true;
#else
    return false;
#endif
}

// nearbyint of a float without the library call for the common small values; the sign is put
// back for the zeros of small negative values. Larger values and no-numbers go to the library.
float roundHalfToEven(float x) {
    int rounded;
    if (roundSmall(x, rounded)) return std::copysign(static_cast<float>(rounded), x);
    return std::nearbyint(x);
}

// A point that lies outside the whole-number range of roundSmall, through toPixel's doubles.
// Out of line and cold: inlined, it would crowd the common path out of its registers.
[[gnu::noinline, gnu::cold]] void plotFarPoint(Display& d, DrawPoint at, int colour) {
    const PixelPoint p = toPixel(d.draw, at);
    // A coordinate that is no number fails the comparisons and is never converted.
    if (!(p.x >= d.draw.viewLeft && p.x <= d.draw.viewRight && p.y >= d.draw.viewTop && p.y <= d.draw.viewBottom))
        return;
    setPixel(d, static_cast<int>(p.x), static_cast<int>(p.y), colour);
    noteDrawn(d, 1);
}

}  // namespace

PixelPoint toPixel(DrawState& draw, DrawPoint p) {
    // Rounded in single precision (to nearest, halves to even), then widened: the origin is
    // added in double precision so that large coordinates lose nothing.
    const PixelPoint pixel{static_cast<double>(roundHalfToEven(p.x)) + draw.originX,
                           static_cast<double>(roundHalfToEven(p.y)) + draw.originY};
    draw.lastX = pixel.x;
    draw.lastY = pixel.y;
    return pixel;
}

void setView(Display& d, int x1, int y1, int x2, int y2, int fill, int border, int absolute) {
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    if (left < 0 || right >= SCREEN_WIDTH) programmingError("setView", "x off the screen", left < 0 ? left : right);
    if (top < 0 || bottom >= SCREEN_HEIGHT) programmingError("setView", "y off the screen", top < 0 ? top : bottom);
    if (left == right) programmingError("setView", "view of zero width at x", left);
    if (top == bottom) programmingError("setView", "view of zero height at y", top);
    checkColour("setView", fill, -1);
    checkColour("setView", border, -1);

    DrawState& draw = d.draw;
    draw.viewLeft = left;
    draw.viewTop = top;
    draw.viewRight = right;
    draw.viewBottom = bottom;
    draw.viewSet = true;
    draw.viewAbsolute = absolute != 0;
    draw.originX = draw.viewAbsolute ? 0 : left;
    draw.originY = draw.viewAbsolute ? 0 : top;

    if (fill != -1) fillRect(d, left, top, right, bottom, fill);
    // The frame lies one pixel outside the view and is clipped to the screen only.
    if (border != -1) note(d, boxOutline(d, {left - 1, top - 1}, {right + 1, bottom + 1}, SCREEN_RECT, border));
}

namespace {

// A point of a line in whole numbers when both its coordinates are below 2^22, as plotPoints
// places them; the sums with the origin are exact, as toPixel's are.
bool placeSmall(const DrawState& draw, DrawPoint p, Pixel& at) {
    int x, y;
    if (!roundSmall(p.x, x) || !roundSmall(p.y, y)) return false;
    at = {x + draw.originX, y + draw.originY};
    return true;
}

// The outline and the axes are some 200 short lines a frame: with both ends in whole numbers
// they go straight to the clipping, without the doubles, the checks for numbers that are not
// finite and the saturation, none of which can change such ends.
void smallLine(Display& d, Pixel a, Pixel b, int colour) {
    d.draw.lastX = static_cast<double>(b.x);
    d.draw.lastY = static_cast<double>(b.y);
    if (colour == -1) colour = d.screen.foreground;
    note(d, segment(d, a, b, viewRect(d.draw), colour));
}

// The last point as a pixel when it is a whole number below 2^22 in magnitude.
bool lastSmall(const DrawState& draw, Pixel& at) {
    constexpr double LIMIT = 4194304.0;
    if (!(std::fabs(draw.lastX) < LIMIT && std::fabs(draw.lastY) < LIMIT)) return false;
    at = {static_cast<std::int64_t>(draw.lastX), static_cast<std::int64_t>(draw.lastY)};
    return true;
}

}  // namespace

// Every line is solid: each of its pixels is set, whatever the style.
void drawLine(Display& d, DrawPoint to, int colour, int /*style*/, LineKind kind) {
    checkLine(colour, kind);
    Pixel a, b;
    if (kind == LINE && lastSmall(d.draw, a) && placeSmall(d.draw, to, b)) return smallLine(d, a, b, colour);
    const PixelPoint start{d.draw.lastX, d.draw.lastY};
    const PixelPoint end = toPixel(d.draw, to);
    line(d, start, end, colour, kind);
}

void drawLine(Display& d, DrawPoint from, DrawPoint to, int colour, int /*style*/, LineKind kind) {
    checkLine(colour, kind);
    Pixel a, b;
    if (kind == LINE && placeSmall(d.draw, from, a) && placeSmall(d.draw, to, b)) return smallLine(d, a, b, colour);
    const PixelPoint start = toPixel(d.draw, from);
    const PixelPoint end = toPixel(d.draw, to);
    line(d, start, end, colour, kind);
}

// The cam outline is some 130 short lines a frame: the checks of the colour, the view and the
// count of pixels are done once for them all.
void drawLinesThrough(Display& d, const DrawPoint* points, int count, int colour) {
    checkLine(colour, LINE);
    const int resolved = colour == -1 ? d.screen.foreground : colour;
    const Rect view = viewRect(d.draw);
    std::uint64_t written = 0;
    for (int i = 0; i < count; ++i) {
        Pixel a, b;
        if (lastSmall(d.draw, a) && placeSmall(d.draw, points[i], b)) {
            d.draw.lastX = static_cast<double>(b.x);
            d.draw.lastY = static_cast<double>(b.y);
            written += segment(d, a, b, view, resolved);
        } else {
            drawLine(d, points[i], colour, SOLID, LINE);  // far or no number: the general way
        }
    }
    note(d, written);
}

void plotPoint(Display& d, DrawPoint at, int colour) {
    const ColouredPoint point{at, colour};
    plotPoints(d, &point, 1);
}

// The frame plots some 1,100 single points. The view, the origin and the page are held in
// locals: a pixel write through a byte pointer could alias any of them and would force them to
// be read again for every point. Below 2^22 a coordinate is rounded and placed in whole numbers,
// the same pixel as through toPixel: the origin is a whole number of pixels, so the sums are
// exact. Only the last point is kept as the last point, as each point's own would replace the
// one before.
void plotPoints(Display& d, const ColouredPoint* points, int count) {
    DrawState& draw = d.draw;
    const int left = draw.viewLeft, top = draw.viewTop;
    const auto width = static_cast<unsigned>(draw.viewRight - left);
    const auto height = static_cast<unsigned>(draw.viewBottom - top);
    const int originX = draw.originX, originY = draw.originY;
    std::uint8_t* const page = d.pixels[d.screen.drawPage];
    std::uint64_t written = 0;
    for (int i = 0; i < count; ++i) {
        const int colour = points[i].colour;
        checkColour("plotPoint", colour, 0);
        int x, y;
        if (!roundSmall(points[i].at.x, x) || !roundSmall(points[i].at.y, y)) {
            plotFarPoint(d, points[i].at, colour);
            continue;
        }
        x += originX;
        y += originY;
        if (static_cast<unsigned>(x - left) > width || static_cast<unsigned>(y - top) > height) continue;
        putPixel(page, x, y, static_cast<std::uint8_t>(colour));
        ++written;
    }
    note(d, written);
    if (count == 0) return;
    int x, y;
    if (roundSmall(points[count - 1].at.x, x) && roundSmall(points[count - 1].at.y, y)) {
        draw.lastX = x + originX;
        draw.lastY = y + originY;
    }  // else the far point has left its own
}

void drawCircle(Display& d, DrawPoint centre, float radius, int colour) {
    checkColour("drawCircle", colour, 0);
    if (!(radius >= 0.0f)) programmingError("drawCircle", "radius negative or not a number", radius);
    if (radius > MAX_RADIUS) programmingError("drawCircle", "radius beyond 32767", radius);
    const PixelPoint p = toPixel(d.draw, centre);
    if (!isFinite(p)) return;
    const Pixel c = toWide(p);
    const Rect view = viewRect(d.draw);
    std::uint64_t count = 0;
    auto plot = [&](int dx, int dy) {
        const std::int64_t x = c.x + dx;
        const std::int64_t y = c.y + static_cast<std::int64_t>(std::nearbyint(dy * CIRCLE_ASPECT));
        if (!inside(view, x, y)) return;
        setPixel(d, static_cast<int>(x), static_cast<int>(y), colour);
        ++count;
    };
    // Midpoint method over the octant from the top towards 45°, mirrored to all eight.
    int x = 0;
    int y = static_cast<int>(std::nearbyint(radius));
    int decision = 1 - y;
    while (y >= x) {
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                plot(sx * x, sy * y);
                plot(sx * y, sy * x);
            }
        }
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    note(d, count);
}
