#include "sim/graph_window.h"

#include "display/draw.h"

namespace {

constexpr int ZERO_Y = 290;
constexpr int FOREGROUND = -1;
constexpr int ZERO_LINE_COLOUR = 8;
constexpr int NO_FILL = -1;

struct Curve {
    const double* values;
    int colour;
};

// Half a pixel per degree; one unit of the value is 5·A pixels, upwards from the zero line.
DrawPoint graphPoint(const SimState& s, double i, double value) {
    return DrawPoint{static_cast<float>(static_cast<long double>(i) / 2),
                     static_cast<float>(ZERO_Y - static_cast<long double>(value) * 5 * s.A)};
}

// The window's view, cleared or not, and its frame.
void setGraphView(Display& d, int fill) { setView(d, 0, 240, 180, 340, fill, 3, -1); }

}  // namespace

void openGraphWindow(const SimState&, Display& d) { setGraphView(d, 0); }

void frameGraphWindow(Display& d) { setGraphView(d, NO_FILL); }

// Drawn in this order so that curve points cover the cursor and the zero line covers them all.
void drawGraphWindow(const SimState& s, Display& d, WindowPoints& kept) {
    const auto cursorX = static_cast<float>(static_cast<long double>(s.deg) / 2);
    drawLine(d, DrawPoint{cursorX, 240}, DrawPoint{cursorX, 340}, FOREGROUND, SOLID, LINE);
    const bool velocities = s.graphMode == 0;
    const Curve x = velocities ? Curve{s.histXkt, 2} : Curve{s.histXktt, 10};
    const Curve y = velocities ? Curve{s.histYkt, 4} : Curve{s.histYktt, 13};
    // A point is kept by its degree, value and scale A, whichever quantity the curve shows.
    ColouredPoint points[2 * 361];
    for (int i = 0; i <= 360; ++i) {
        const double vx = x.values[i], vy = y.values[i];
        points[2 * i] = {keptPoint(kept.graphX[i], i, vx, s.A, [&] { return graphPoint(s, i, vx); }), x.colour};
        points[2 * i + 1] = {keptPoint(kept.graphY[i], i, vy, s.A, [&] { return graphPoint(s, i, vy); }), y.colour};
    }
    plotPoints(d, points, 2 * 361);
    drawLine(d, DrawPoint{0, ZERO_Y}, DrawPoint{180, ZERO_Y}, ZERO_LINE_COLOUR, SOLID, LINE);
}
