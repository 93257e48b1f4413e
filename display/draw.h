// Drawing services: views, lines, boxes, points and the small circle, on the page being drawn.
#pragma once

#include <cstdint>
#include <cstring>

#include "display/display.h"

// A point as a caller passes it: view coordinates in single precision.
struct DrawPoint {
    float x;
    float y;
};

enum LineKind : int { LINE = 0, BOX = 1, FILLED_BOX = 2 };

constexpr int SOLID = -1;  // the line style of every call: all sixteen bits set

struct PixelPoint {
    double x;  // whole numbers, or not finite when the coordinate was not
    double y;
};

// Rounds half to even, adds the origin, and makes the result the last point.
PixelPoint toPixel(DrawState& draw, DrawPoint p);

void setView(Display& d, int x1, int y1, int x2, int y2, int fill, int border, int absolute);
void drawLine(Display& d, DrawPoint to, int colour, int style, LineKind kind);  // from the last point
void drawLine(Display& d, DrawPoint from, DrawPoint to, int colour, int style, LineKind kind);
// Solid lines from the last point through the points in turn, each as drawLine(to) draws it.
void drawLinesThrough(Display& d, const DrawPoint* points, int count, int colour);
void plotPoint(Display& d, DrawPoint at, int colour);

// A point and its colour, one of a run plotted in order.
struct ColouredPoint {
    DrawPoint at;
    int colour;
};

// The same pixels, count and last point as plotPoint for each in turn.
void plotPoints(Display& d, const ColouredPoint* points, int count);
void drawCircle(Display& d, DrawPoint centre, float radius, int colour);

// A point that a window works out from three values, kept from frame to frame in a slot of its
// own: most plotted points come from values that seldom change, and in the browser every
// extended-precision step is a library call. The key is every bit of the three values.
struct KeptPoint {
    std::uint64_t key[3];
    float x;
    float y;
    bool filled;
};

// The point that compute() gives for the three values, from the slot when it holds those bits
// (compute must depend on nothing else), else computed and kept there.
template <class Compute>
DrawPoint keptPoint(KeptPoint& slot, double a, double b, double c, Compute compute) {
    std::uint64_t key[3];
    std::memcpy(&key[0], &a, 8);
    std::memcpy(&key[1], &b, 8);
    std::memcpy(&key[2], &c, 8);
    if (!slot.filled || key[0] != slot.key[0] || key[1] != slot.key[1] || key[2] != slot.key[2]) {
        const DrawPoint p = compute();
        slot = KeptPoint{{key[0], key[1], key[2]}, p.x, p.y, true};
    }
    return DrawPoint{slot.x, slot.y};
}
