#include "core/contact.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/cam_pose.h"
#include "core/extended.h"

namespace {

// Single-precision constants as the arithmetic uses them, widened to double.
constexpr double SCAN_STEP = -SCAN_STEP_SIZE;
constexpr double ELLIPSE_SCAN_OVERRUN = static_cast<double>(0.1f);
constexpr double TROCHOID_SCAN_OVERRUN = static_cast<double>(0.07f);
constexpr double REFINE_HALF_SPAN = static_cast<double>(0.1f);
constexpr double REFINE_STEP = static_cast<double>(0.02f);  // also the offset of the third point
constexpr double SECOND_POINT_OFFSET = static_cast<double>(0.01f);

// A point of the refinement, stored in double as the search keeps it.
struct Sample {
    double x;
    double y;
};

Sample sampleAt(const SimState& s, const ProfileUV& p, const SinCos& turn) {
    const CamPointXY q = turnedPoint(s, p, turn);
    return {static_cast<double>(q.x), static_cast<double>(q.y)};
}

// The scan's parameters, from pi down past a whole turn, with their profile points. The walk
// depends only on piValue, and the points only on piValue, M, N and the profile, so they are
// kept for as long as those stay. The program's piValue gives SCAN_POINTS parameters.
const KeptScan& keptScan(SimState& s, int profile, double overrun) {
    KinematicsCache& c = s.cache;
    const ScanKey key = scanKey(s.piValue, s.M, s.N, profile);
    if (c.scan.filled && sameScanKey(c.scan.key, key)) return c.scan;
    KeptScan& scan = c.scan;
    const double scanEnd = -(Ext(s.piValue) + overrun);
    int n = 0;
    double t = s.piValue;
    for (; t >= scanEnd && n < SCAN_POINTS; t = Ext(t) + SCAN_STEP, ++n) {
        scan.t[n] = t;
        scan.uv[n] = profileUV(profile, s.M, s.N, t);
    }
    scan.count = n;
    scan.after = t;
    scan.afterUV = profileUV(profile, s.M, s.N, t);
    scan.key = key;
    scan.filled = true;
    for (KeptWindows& w : c.windows) w.filled = false;
    return scan;
}

// Walks the scan's parameters, keeping the highest point above the starting height Yk; each
// point is also the next point of the outline.
void scanOutline(SimState& s, const KeptScan& scan, const SinCos& turn, ContactFound& found) {
    // The state's variables in locals for the walk, stored once after it.
    double Xe = s.Xe, Ye = s.Ye, Xk = s.Xk, Yk = s.Yk, tBest = s.tBest;
    for (int i = 0; i < scan.count; ++i) {
        const CamPointXY p = turnedPoint(s, scan.uv[i], turn);
        Xe = static_cast<double>(p.x);
        Ye = static_cast<double>(p.y);
        if (Ye > Yk) {
            tBest = scan.t[i];
            Yk = Ye;
            Xk = Xe;
        }
        found.outline[i] = {Xe, Ye};
    }
    s.Xe = Xe;
    s.Ye = Ye;
    s.Xk = Xk;
    s.Yk = Yk;
    s.tBest = tBest;
    found.outlineCount = scan.count;
    s.t = scan.after;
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

// A window of three points, ordered by x; its vertex becomes K if it lies inside the window,
// above Yk, on a parabola open downwards.
void fitWindow(SimState& s, const ProfileUV (&points)[3], const SinCos& turn) {
    Sample p1 = sampleAt(s, points[0], turn);
    Sample p2 = sampleAt(s, points[1], turn);
    Sample p3 = sampleAt(s, points[2], turn);
    if (p2.x > p3.x) std::swap(p2, p3);
    if (p1.x > p3.x) std::swap(p1, p3);
    if (p1.x > p2.x) std::swap(p1, p2);
    Parabola fit{};
    if (fitParabola(p1, p2, p3, fit) && fit.a < 0 && p1.x < fit.xv && fit.xv < p3.x && fit.yv > s.Yk) {
        s.Xk = fit.xv;
        s.Yk = fit.yv;
    }
}

// Parabolas through 11 windows of three points around tBest; the highest vertex that lies
// inside its window and above Yk becomes K. The windows' parameters depend only on tBest: their
// points are kept beside the scanned parameter that tBest is.
void refineContact(SimState& s, int profile, const SinCos& turn) {
    const int index = scanIndexOf(s.cache.scan, s.tBest);
    const bool keeps = index >= 0 && index < static_cast<int>(s.cache.windows.size());
    KeptWindows* kept = keeps ? &s.cache.windows[index] : nullptr;
    if (kept != nullptr && kept->filled) {
        for (int w = 0; w < kept->windows; ++w) fitWindow(s, kept->uv[w], turn);
        return;
    }
    const double refineEnd = Ext(s.tBest) + REFINE_HALF_SPAN;
    int w = 0;
    for (double r = Ext(s.tBest) + (-REFINE_HALF_SPAN); r <= refineEnd; r = Ext(r) + REFINE_STEP, ++w) {
        const ProfileUV points[3] = {profileUV(profile, s.M, s.N, r),
                                     profileUV(profile, s.M, s.N, Ext(r) + SECOND_POINT_OFFSET),
                                     profileUV(profile, s.M, s.N, Ext(r) + REFINE_STEP)};
        if (w >= REFINE_WINDOWS) kept = nullptr;  // more windows than are kept: none are
        if (kept != nullptr) std::copy(points, points + 3, kept->uv[w]);
        fitWindow(s, points, turn);
    }
    if (kept == nullptr) return;
    kept->windows = w;
    kept->filled = true;
}

}  // namespace

ContactFound findContact(SimState& s) {
    const bool isEllipse = s.profile == ellipse;
    const int profile = isEllipse ? ellipse : trochoid;
    const SinCos turn = keptTurn(s.cache, s.Fi);
    ContactFound found;
    // The ellipse starts from the seed height and must then beat only the centre's height; the
    // trochoid starts from the centre's height and a vertex must beat its best scanned point.
    s.Xk = s.Xc;
    if (!isEllipse) s.Yk = s.Yc;
    scanOutline(s, keptScan(s, profile, isEllipse ? ELLIPSE_SCAN_OVERRUN : TROCHOID_SCAN_OVERRUN), turn, found);
    if (isEllipse) s.Yk = s.Yc;
    refineContact(s, profile, turn);
    found.Xk = s.Xk;
    found.Yk = s.Yk;
    found.tBest = s.tBest;
    return found;
}

