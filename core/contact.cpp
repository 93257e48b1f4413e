#include "core/contact.h"

#include <cmath>
#include <utility>

#include "core/cam_pose.h"
#include "display/draw.h"
#include "sim/cam_window.h"
#include "sim/editing.h"

namespace {

using Ext = long double;  // every expression is evaluated with the 64-bit significand

// Single-precision constants as the arithmetic uses them, widened to double.
constexpr double SCAN_STEP = -static_cast<double>(0.05f);
constexpr double ELLIPSE_SCAN_OVERRUN = static_cast<double>(0.1f);
constexpr double TROCHOID_SCAN_OVERRUN = static_cast<double>(0.07f);
constexpr double REFINE_HALF_SPAN = static_cast<double>(0.1f);
constexpr double REFINE_STEP = static_cast<double>(0.02f);  // also the offset of the third point
constexpr double SECOND_POINT_OFFSET = static_cast<double>(0.01f);

// The rocker in tenths of a length unit: the bar is 0.2 thick, the stem 0.2 wide and 35 long.
constexpr double BAR_THICKNESS = 10 * static_cast<double>(0.2f);    // 2.0000000298023224
constexpr double STEM_HALF_WIDTH = 10 * static_cast<double>(0.1f);  // 1.0000000149011612
constexpr double STEM_LENGTH = 350;

constexpr int OUTLINE_COLOUR = 9;
constexpr int ROCKER_COLOUR = 3;

// A point of the refinement, stored in double as the search keeps it.
struct Sample {
    double x;
    double y;
};

Sample sampleAt(const SimState& s, int profile, Ext t, const CamTurn& turn) {
    const CamPointXY p = camPoint(s, profile, t, turn);
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Walks the profile from pi down past a whole turn, drawing the outline from the last point
// (the seed point) and keeping the highest point above the starting height Yk.
void scanOutline(SimState& s, Display& d, int profile, double overrun) {
    const double scanEnd = -(Ext(s.piValue) + overrun);
    const CamTurn turn = camTurn(s);
    for (s.t = s.piValue; s.t >= scanEnd; s.t = Ext(s.t) + SCAN_STEP) {
        const CamPointXY p = camPoint(s, profile, s.t, turn);
        s.Xe = p.x;
        s.Ye = p.y;
        if (s.Ye > s.Yk) {
            s.tBest = s.t;
            s.Yk = s.Ye;
            s.Xk = s.Xe;
        }
        drawLine(d, toScreen(s, s.Xe, s.Ye), OUTLINE_COLOUR, SOLID, LINE);
    }
}

struct Parabola {
    double a;   // y = a·x² + b·x + c
    double xv;  // the vertex
    double yv;
};

// The parabola through three points ordered by x. False for a zero divisor or a coefficient or
// vertex that is not a finite number: such a window yields no candidate.
bool fitParabola(const Sample& p1, const Sample& p2, const Sample& p3, Parabola& fit) {
    const Ext d23 = Ext(p2.x) - p3.x;
    if (d23 == 0) return false;
    const Ext d12 = Ext(p1.x) - p2.x;
    const Ext sq12 = Ext(p1.x) * p1.x - Ext(p2.x) * p2.x;
    const Ext aDivisor = d12 * (Ext(p2.x) * p2.x - Ext(p3.x) * p3.x) / d23 - sq12;
    if (aDivisor == 0) return false;
    const double a = (d12 * (Ext(p2.y) - p3.y) / d23 - p1.y + p2.y) / aDivisor;
    if (d12 == 0) return false;
    const double b = ((Ext(p1.y) - p2.y) - a * sq12) / d12;
    const double c = p1.y - a * (Ext(p1.x) * p1.x) - b * Ext(p1.x);
    const Ext vertexDivisor = 2 * Ext(a);
    if (vertexDivisor == 0) return false;
    fit.a = a;
    fit.xv = -Ext(b) / vertexDivisor;
    fit.yv = a * (Ext(fit.xv) * fit.xv) + b * Ext(fit.xv) + c;
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(fit.xv) &&
           std::isfinite(fit.yv);
}

// Parabolas through 11 windows of three points around tBest; the highest vertex that lies
// inside its window and above Yk becomes K.
void refineContact(SimState& s, int profile) {
    const double refineEnd = Ext(s.tBest) + REFINE_HALF_SPAN;
    const CamTurn turn = camTurn(s);
    for (double r = Ext(s.tBest) + (-REFINE_HALF_SPAN); r <= refineEnd; r = Ext(r) + REFINE_STEP) {
        Sample p1 = sampleAt(s, profile, r, turn);
        Sample p2 = sampleAt(s, profile, Ext(r) + SECOND_POINT_OFFSET, turn);
        Sample p3 = sampleAt(s, profile, Ext(r) + REFINE_STEP, turn);
        if (p2.x > p3.x) std::swap(p2, p3);
        if (p1.x > p3.x) std::swap(p1, p3);
        if (p1.x > p2.x) std::swap(p1, p2);
        Parabola fit{};
        if (fitParabola(p1, p2, p3, fit) && fit.a < 0 && p1.x < fit.xv && fit.xv < p3.x && fit.yv > s.Yk) {
            s.Xk = fit.xv;
            s.Yk = fit.yv;
        }
    }
}

// The bar across the whole reach and the stem above the pole, both resting at the height of K.
// The corners are computed here, not through toScreen, in the exact form of the rocker drawing.
void drawRocker(const SimState& s, Display& d) {
    const Ext scale = 10 * Ext(s.B);
    const float restY = static_cast<float>(175 - scale * s.Yk);
    const DrawPoint barFrom{static_cast<float>(scale * (Ext(s.AlphaP) - s.reach) + 465), restY};
    const DrawPoint barTo{static_cast<float>(scale * (Ext(s.AlphaP) + s.reach) + 465),
                          static_cast<float>(175 - s.B * (10 * Ext(s.Yk) + BAR_THICKNESS))};
    drawLine(d, barFrom, barTo, ROCKER_COLOUR, SOLID, FILLED_BOX);
    const DrawPoint stemFrom{static_cast<float>(s.B * (10 * Ext(s.AlphaP) - STEM_HALF_WIDTH) + 465), restY};
    const DrawPoint stemTo{static_cast<float>(s.B * (10 * Ext(s.AlphaP) + STEM_HALF_WIDTH) + 465),
                           static_cast<float>(175 - s.B * (10 * Ext(s.Yk) + STEM_LENGTH))};
    drawLine(d, stemFrom, stemTo, ROCKER_COLOUR, SOLID, FILLED_BOX);
}

}  // namespace

void findContact(SimState& s, Display& d) {
    const bool isEllipse = s.profile == ellipse;
    const int profile = isEllipse ? ellipse : trochoid;
    // The ellipse starts from the seed height and must then beat only the centre's height; the
    // trochoid starts from the centre's height and a vertex must beat its best scanned point.
    s.Xk = s.Xc;
    if (!isEllipse) s.Yk = s.Yc;
    scanOutline(s, d, profile, isEllipse ? ELLIPSE_SCAN_OVERRUN : TROCHOID_SCAN_OVERRUN);
    if (isEllipse) s.Yk = s.Yc;
    refineContact(s, profile);
    drawRocker(s, d);
    applyKey(s, d);
}
