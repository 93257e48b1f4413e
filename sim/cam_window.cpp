#include "sim/cam_window.h"

#include "core/extended.h"
#include "core/floor.h"

namespace {

constexpr int VIEW_LEFT = 300, VIEW_TOP = 10, VIEW_RIGHT = 620, VIEW_BOTTOM = 340;
constexpr int FILL_COLOUR = 8, FRAME_COLOUR = 3;
constexpr int AXIS_COLOUR = 7;
constexpr int TRAJECTORY_COLOUR = 2;
constexpr int POLE_COLOUR = 4;
constexpr int POLE_LINE_COLOUR = 1;
constexpr int MARK_COLOUR = 10;
constexpr int OUTLINE_COLOUR = 9;
constexpr int ROCKER_COLOUR = 3;
constexpr int LAST_LABEL_ROW = 42, LAST_LABEL_COLUMN = 79;

// The rocker in tenths of a length unit: the bar is 0.2 thick, the stem 0.2 wide and 35 long.
constexpr double BAR_THICKNESS = 10 * static_cast<double>(0.2f);    // 2.0000000298023224
constexpr double STEM_HALF_WIDTH = 10 * static_cast<double>(0.1f);  // 1.0000000149011612
constexpr double STEM_LENGTH = 350;

void setCamView(Display& d) {
    setView(d, VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM, FILL_COLOUR, FRAME_COLOUR, -1);
}

void line(Display& d, float x1, float y1, float x2, float y2, int colour) {
    drawLine(d, DrawPoint{x1, y1}, DrawPoint{x2, y2}, colour, SOLID, LINE);
}

// The label grid's row or column of a pixel coordinate: floor(pixel / 8) + 2, the cell one row
// below or one column right of the cell holding the pixel; 0 where that lies outside 1 … last.
int labelIndex(long double pixel, int last) {
    const long double z = pixel / 8.0L;
    // floor(z) + 2 lies within 1 … last exactly when −1 ≤ z < last − 1, which NaN never does.
    if (!(z >= -1 && z < last - 1)) return 0;
    return static_cast<int>(floorToInteger(z)) + 2;
}

struct LabelCell {
    int row;  // 0 where the cell is not on the grid
    int column;
};

LabelCell labelCell(const SimState& s, long double x, long double y) {
    const long double scale = 10.0L * s.B;
    return {labelIndex(175.0L - scale * y, LAST_LABEL_ROW), labelIndex(scale * x + 465.0L, LAST_LABEL_COLUMN)};
}

bool onLabelGrid(LabelCell c) { return c.row != 0 && c.column != 0; }

// Printed without line end: a label on row 42 would otherwise scroll the picture drawn so far.
void printLabel(Display& d, LabelCell c, std::string_view text) {
    locate(d, c.row, c.column);
    printText(d, text, false);
}

// The bar across the whole reach and the stem above the pole, both resting at the height of K.
// The corners are computed here, not through toScreen, in the exact form of the rocker drawing.
void drawRocker(const SimState& s, double Yk, Display& d) {
    const Ext scale = 10 * Ext(s.B);
    const float restY = static_cast<float>(175 - scale * Yk);
    const DrawPoint barFrom{static_cast<float>(scale * (Ext(s.AlphaP) - s.reach) + 465), restY};
    const DrawPoint barTo{static_cast<float>(scale * (Ext(s.AlphaP) + s.reach) + 465),
                          static_cast<float>(175 - s.B * (10 * Ext(Yk) + BAR_THICKNESS))};
    drawLine(d, barFrom, barTo, ROCKER_COLOUR, SOLID, FILLED_BOX);
    const DrawPoint stemFrom{static_cast<float>(s.B * (10 * Ext(s.AlphaP) - STEM_HALF_WIDTH) + 465), restY};
    const DrawPoint stemTo{static_cast<float>(s.B * (10 * Ext(s.AlphaP) + STEM_HALF_WIDTH) + 465),
                           static_cast<float>(175 - s.B * (10 * Ext(Yk) + STEM_LENGTH))};
    drawLine(d, stemFrom, stemTo, ROCKER_COLOUR, SOLID, FILLED_BOX);
}

}  // namespace

DrawPoint toScreen(const SimState& s, long double x, long double y) {
    const long double scale = 10.0L * s.B;
    return DrawPoint{static_cast<float>(465.0L + scale * x), static_cast<float>(175.0L - scale * y)};
}

void drawCamFrame(const SimState&, Display& d) {
    setCamView(d);
    clearScreen(d, 2);
    setCamView(d);
    line(d, 465, 0, 465, 350, AXIS_COLOUR);
    line(d, 290, 175, 640, 175, AXIS_COLOUR);
    for (double i = 0; i <= 350; i += 10) {
        const float across = static_cast<float>(295 + i);
        const float along = static_cast<float>(i - 5);
        line(d, across, 174, across, 176, AXIS_COLOUR);
        line(d, 464, along, 466, along, AXIS_COLOUR);
    }
}

void drawTrajectory(const SimState& s, Display& d, WindowPoints& kept) {
    // Kept by degree, keyed by the position and the scale B.
    KeptPoint* const trajectory = kept.trajectory;
    ColouredPoint points[361];
    for (int i = 0; i <= 360; ++i) {
        const double x = s.histXk[i], y = s.histYk[i];
        points[i] = {keptPoint(trajectory[i], x, y, s.B, [&] { return toScreen(s, x, y); }), TRAJECTORY_COLOUR};
    }
    plotPoints(d, points, 361);
}

// "C" is printed only after "P": a pole off the grid suppresses both labels.
void drawCamLabels(const SimState& s, Display& d) {
    const LabelCell p = labelCell(s, s.AlphaP, s.BettaP);
    if (!onLabelGrid(p)) return;
    printLabel(d, p, "P");
    const LabelCell c = labelCell(s, s.AlphaC, s.BettaC);
    if (onLabelGrid(c)) printLabel(d, c, "C");
}

void drawCamMarks(const SimState& s, Display& d) {
    const DrawPoint pole = toScreen(s, s.AlphaP, s.BettaP);
    const DrawPoint centre = toScreen(s, s.AlphaC, s.BettaC);
    const DrawPoint turnedCentre = toScreen(s, s.Xc, s.Yc);
    drawCircle(d, pole, 1.0f, POLE_COLOUR);
    drawLine(d, pole, centre, POLE_LINE_COLOUR, SOLID, LINE);
    drawLine(d, pole, turnedCentre, POLE_LINE_COLOUR, SOLID, LINE);
    plotPoint(d, centre, MARK_COLOUR);
    plotPoint(d, turnedCentre, MARK_COLOUR);
    // The seed point last: the cam outline starts from it.
    plotPoint(d, toScreen(s, s.Xe, s.Ye), MARK_COLOUR);
}

void drawContact(const SimState& s, const ContactFound& found, Display& d) {
    // All the outline's screen points first, then the lines through them: the conversions run
    // one after another rather than each behind a drawing.
    DrawPoint outline[SCAN_POINTS];
    for (int i = 0; i < found.outlineCount; ++i) outline[i] = toScreen(s, found.outline[i].x, found.outline[i].y);
    drawLinesThrough(d, outline, found.outlineCount, OUTLINE_COLOUR);
    drawRocker(s, found.Yk, d);
}
