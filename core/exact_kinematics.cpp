#include "core/exact_kinematics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/contact.h"
#include "core/profile.h"

namespace {

constexpr long double PI = 3.141592653589793238462643383279502884L;
// The program's scan: its parameters end SCAN_POINTS − 1 steps below pi.
constexpr long double SCAN_STEP = SCAN_STEP_SIZE;
constexpr int SCAN_STEPS = SCAN_POINTS - 1;

constexpr int BASE_SAMPLES = 1024;
constexpr int MAX_SAMPLES = 1 << 18;
constexpr long double GOLDEN_WIDTH = 1e-12L;    // the bracket a maximum is narrowed to without Newton
constexpr long double NEWTON_START = 1e-7L;     // golden section hands over to Newton from this width
constexpr long double SEPARATION = 1e-6L;       // two maxima closer in the parameter are one
constexpr long double HEIGHT_TOLERANCE = 1e-9L; // two maxima this close in height (by the size) tie
constexpr long double END_TOLERANCE = 1e-9L;    // a maximum this near an end of an open range is at it
constexpr long double FLAT_RATIO = 1e-6L;       // a semi-axis this small against the other: a segment
constexpr long double SAME_POINT = 1e-9L;       // two parameters this close in the plane (by the size)
constexpr long double FOLLOW_STEP = 0.25L / 57.29999923706055L;  // the turn between two looks at a maximum

// The program draws the trochoid for any profile but 0.
ProfileKind profileOf(const CamParameters& p) { return p.profile != 0 ? trochoid : ellipse; }

ProfileJet profileJet(const CamParameters& p, long double t) {
    return profileJet(profileOf(p), p.M, p.N, t);
}

struct Turn {
    long double sinFi, cosFi;
};

// The k-th derivative by t of the height of the turned profile above the turned centre.
long double height(const ProfileJet& j, const Turn& r, int k) { return j.u[k] * r.sinFi + j.v[k] * r.cosFi; }

long double heightAt(const CamParameters& p, const Turn& r, long double t) {
    return height(profileJet(p, t), r, 0);
}

// The parameters that make up the profile. A whole period where the profile is closed; for the
// trochoid whose M is not a whole number the curve does not close, and the profile is the arc
// the program scans and draws, from piValue down 127 steps.
struct Range {
    long double lo, hi;
    bool periodic;
};

Range profileRange(const CamParameters& p) {
    if (profileOf(p) != trochoid || p.M == std::floor(p.M)) return {-PI, PI, true};
    return {scanLowestParameter(p), p.piValue, false};
}

int sampleCount(const CamParameters& p) {
    // The second harmonic of the trochoid oscillates M times a turn.
    const long double waves = profileOf(p) == trochoid ? std::fabs(p.M) : 1;
    const long double wanted = BASE_SAMPLES * std::max(1.0L, std::ceil(waves));
    return static_cast<int>(std::min<long double>(wanted, MAX_SAMPLES));
}

// Newton's steps on the slope, from inside [a, b]; false when they leave it or the height is not
// curved downwards there.
bool newtonPolish(const CamParameters& p, const Turn& r, long double a, long double b, long double& t) {
    long double x = t;
    for (int i = 0; i < 30; ++i) {
        const ProfileJet j = profileJet(p, x);
        const long double slope = height(j, r, 1), curve = height(j, r, 2);
        if (!(curve < 0)) return false;
        const long double step = slope / curve;
        x -= step;
        if (!(x >= a && x <= b)) return false;
        if (std::fabs(step) <= 1e-16L * std::max(1.0L, std::fabs(x))) break;
    }
    t = x;
    return true;
}

// The highest point of the height within [a, b].
long double refineMaximum(const CamParameters& p, const Turn& r, long double a, long double b) {
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    long double x1 = b - g * (b - a), x2 = a + g * (b - a);
    long double h1 = heightAt(p, r, x1), h2 = heightAt(p, r, x2);
    bool polished = false;
    while (b - a > GOLDEN_WIDTH) {
        if (!polished && b - a < NEWTON_START) {
            long double t = (a + b) / 2;
            if (newtonPolish(p, r, a, b, t)) return t;
            polished = true;
        }
        if (h1 >= h2) {
            b = x2, x2 = x1, h2 = h1;
            x1 = b - g * (b - a), h1 = heightAt(p, r, x1);
        } else {
            a = x1, x1 = x2, h1 = h2;
            x2 = a + g * (b - a), h2 = heightAt(p, r, x2);
        }
    }
    // The ends count too: on an open arc the highest point may be one of them.
    long double best = (a + b) / 2, bestHeight = heightAt(p, r, best);
    for (long double end : {a, b}) {
        const long double h = heightAt(p, r, end);
        if (h > bestHeight) best = end, bestHeight = h;
    }
    return best;
}

struct Maximum {
    long double t, height;
};

// The scan's heights. In double precision they cost a fraction of the extended ones and order
// two samples as the extended ones would wherever they lie further apart than `tolerance`; a
// closer call is made on the extended heights, so the maxima found are theirs to the bit.
struct Samples {
    const CamParameters& p;
    const Turn& r;
    long double lo, h;
    std::vector<double> coarse;
    std::vector<long double> fine;
    std::vector<bool> known;  // fine[k] is worked out
    double tolerance;

    long double at(int k) {
        if (!known[k]) fine[k] = heightAt(p, r, lo + k * h), known[k] = true;
        return fine[k];
    }
    // Sample i lies above sample j (or level with it, when orLevel).
    bool above(int i, int j, bool orLevel) {
        const double d = coarse[i] - coarse[j];
        if (std::isfinite(coarse[i]) && std::isfinite(coarse[j]) && std::fabs(d) > tolerance) return d > 0;
        return orLevel ? at(i) >= at(j) : at(i) > at(j);
    }
};

// A bound far above the double heights' error: the parameter's rounding to double, moved through
// the profile's slope (the trochoid's second harmonic turns M times faster), and the products'
// own roundings, by the profile's size. Not finite for an absurd size: every call is then close.
double closeCall(const CamParameters& p) {
    const long double size = std::fabs(p.M) + std::fabs(p.N) + 1;
    return static_cast<double>(1e-12L * size * (1 + 4 * std::fabs(p.M)));
}

// Every local maximum of the sampled height, refined within its two neighbouring samples.
std::vector<Maximum> localMaxima(const CamParameters& p, const Turn& r, const Range& range) {
    const int n = sampleCount(p);
    const int last = range.periodic ? n - 1 : n;  // an open range keeps both ends
    const long double h = (range.hi - range.lo) / n;
    Samples samples{p, r, range.lo, h, std::vector<double>(static_cast<std::size_t>(last) + 1),
                    std::vector<long double>(static_cast<std::size_t>(last) + 1, NAN),
                    std::vector<bool>(static_cast<std::size_t>(last) + 1, false), closeCall(p)};
    const int profile = profileOf(p);
    const double M = static_cast<double>(p.M), N = static_cast<double>(p.N);
    const double sinFi = static_cast<double>(r.sinFi), cosFi = static_cast<double>(r.cosFi);
    for (int k = 0; k <= last; ++k) {
        const ProfileUVDouble uv = profileUVDouble(profile, M, N, static_cast<double>(range.lo + k * h));
        samples.coarse[k] = uv.u * sinFi + uv.v * cosFi;
    }

    std::vector<Maximum> maxima;
    for (int k = 0; k <= last; ++k) {
        const bool hasBefore = range.periodic || k > 0, hasAfter = range.periodic || k < last;
        if (hasBefore && !samples.above(k, (k + last) % (last + 1), false)) continue;
        if (hasAfter && !samples.above(k, (k + 1) % (last + 1), true)) continue;
        const long double a = hasBefore ? range.lo + (k - 1) * h : range.lo;
        const long double b = hasAfter ? range.lo + (k + 1) * h : range.hi;
        const long double t = refineMaximum(p, r, a, b);
        maxima.push_back({t, heightAt(p, r, t)});
    }
    return maxima;
}

long double parameterDistance(long double a, long double b, const Range& range) {
    long double d = std::fabs(a - b);
    if (range.periodic) d = std::min(d, 2 * PI - d);
    return d;
}

long double profileSize(const CamParameters& p) {
    return std::max({1.0L, std::fabs(p.M), std::fabs(p.N)});
}

bool degenerate(const CamParameters& p) {
    return std::min(std::fabs(p.M), std::fabs(p.N)) <= FLAT_RATIO * std::max(std::fabs(p.M), std::fabs(p.N));
}

// Two parameters of the profile that are one point of the plane: where an open arc is a little
// longer than a turn, the parameters a turn apart in the overlap.
bool samePoint(const CamParameters& p, long double a, long double b) {
    const ProfileUV x = profileUV(profileOf(p), p.M, p.N, a);
    const ProfileUV y = profileUV(profileOf(p), p.M, p.N, b);
    return std::hypot(x.u - y.u, x.v - y.v) <= SAME_POINT * profileSize(p);
}

bool atEnd(const Range& range, long double t) {
    return !range.periodic && (t - range.lo <= END_TOLERANCE || range.hi - t <= END_TOLERANCE);
}

// The one highest point, or false where there is none that is unique and where the profile is
// not smooth but at a cusp's tip (a point of the cam like any other, which the rocker rests on).
bool highestPoint(const CamParameters& p, const Turn& r, long double& t) {
    if (degenerate(p)) return false;
    const Range range = profileRange(p);
    const std::vector<Maximum> maxima = localMaxima(p, r, range);
    if (maxima.empty()) return false;
    Maximum best = *std::max_element(maxima.begin(), maxima.end(),
                                     [](const Maximum& a, const Maximum& b) { return a.height < b.height; });
    const long double size = profileSize(p);
    for (const Maximum& other : maxima) {
        if (parameterDistance(other.t, best.t, range) <= SEPARATION || best.height - other.height > HEIGHT_TOLERANCE * size)
            continue;
        if (!samePoint(p, other.t, best.t)) return false;
        // One point met twice: the one inside the arc, whose neighbours on both sides are scanned.
        if (atEnd(range, best.t)) best = other;
    }
    if (atEnd(range, best.t)) return false;
    if (!(height(profileJet(p, best.t), r, 2) < 0)) return false;
    t = best.t;
    return true;
}

// Newton's steps on the slope from t, for the maximum nearest it; false where they find none.
bool nearestMaximum(const CamParameters& p, const Turn& r, long double& t) {
    long double x = t;
    for (int i = 0; i < 50; ++i) {
        const ProfileJet j = profileJet(p, x);
        const long double curve = height(j, r, 2);
        if (!(curve < 0)) return false;
        const long double step = height(j, r, 1) / curve;
        if (!(std::fabs(step) < 0.5L)) return false;
        x -= step;
        if (std::fabs(step) <= 1e-15L * std::max(1.0L, std::fabs(x))) {
            t = x;
            return true;
        }
    }
    t = x;
    return true;
}

}  // namespace

CamParameters camParameters(const SimState& s) {
    CamParameters p;
    for (const CamParameterField& f : CAM_PARAMETER_FIELDS) p.*f.parameter = s.*f.field;
    return p;
}

long double scanLowestParameter(const CamParameters& p) { return p.piValue - SCAN_STEPS * SCAN_STEP; }

ContactByAngle exactContactByAngle(const CamParameters& p, long double Fi) {
    ContactByAngle c;
    const Turn r{std::sin(Fi), std::cos(Fi)};
    if (!highestPoint(p, r, c.t)) return c;
    const ProfileJet j = profileJet(p, c.t);
    // The profile point measured from the pole: the centre's offset plus the profile coordinates.
    const long double U = p.AlphaC - p.AlphaP + j.u[0], V = p.BettaC - p.BettaP + j.v[0];
    c.Xk = p.AlphaP + U * r.cosFi - V * r.sinFi;
    c.Yk = p.BettaP + U * r.sinFi + V * r.cosFi;
    // On the contact the slope by t vanishes; implicit differentiation gives how t* follows Fi. On
    // a cusp's tip the profile stops (xt is 0) and t* stays.
    const long double xt = j.u[1] * r.cosFi - j.v[1] * r.sinFi;
    const long double xtt = j.u[2] * r.cosFi - j.v[2] * r.sinFi;
    const long double ytt = height(j, r, 2), yttt = height(j, r, 3);
    const long double dt = -xt / ytt;
    const long double ddt = -(yttt * dt * dt + 2 * xtt * dt) / ytt;
    // Turning by Fi moves a point of the cam at right angles to its radius from the pole.
    c.dYk = c.Xk - p.AlphaP;
    c.dXk = -(c.Yk - p.BettaP) + xt * dt;
    c.ddYk = c.dXk;
    c.ddXk = -(c.Xk - p.AlphaP) + xtt * dt * dt + xt * ddt;
    c.defined = true;
    return c;
}

ExactMotion exactMotion(const CamParameters& p, long double Fi) {
    const ContactByAngle c = exactContactByAngle(p, Fi);
    ExactMotion m;
    if (!c.defined) return m;
    const long double omega = p.dfi / DEG_PER_RAD;
    m.defined = true;
    m.t = c.t;
    m.Xk = c.Xk;
    m.Yk = c.Yk;
    m.Xkt = omega * c.dXk;
    m.Ykt = omega * c.dYk;
    m.Xktt = omega * omega * c.ddXk;
    m.Yktt = omega * omega * c.ddYk;
    return m;
}

// The maximum of the height at `fromT` followed in small turns of the cam: it moves smoothly, or
// stays on a cusp's tip, until it is lost or the turn is done.
bool contactCarriedOn(const CamParameters& p, long double fromFi, long double fromT, long double turned, long double toT) {
    if (!(turned >= 0 && turned < 2 * PI)) return false;
    const int steps = std::max(1, static_cast<int>(std::ceil(turned / FOLLOW_STEP)));
    long double t = fromT;
    for (int k = 1; k <= steps; ++k) {
        // From where the maximum moves to as the cam turns (as the motion's derivative says).
        const long double before = fromFi + turned * (k - 1) / steps, Fi = fromFi + turned * k / steps;
        const ProfileJet j = profileJet(p, t);
        const Turn r{std::sin(before), std::cos(before)};
        const long double curve = height(j, r, 2);
        if (curve < 0) t -= (j.u[1] * r.cosFi - j.v[1] * r.sinFi) / curve * (Fi - before);
        if (!nearestMaximum(p, Turn{std::sin(Fi), std::cos(Fi)}, t)) return false;
    }
    const Range range = profileRange(p);
    return parameterDistance(t, toT, range) <= SEPARATION || samePoint(p, t, toT);
}
