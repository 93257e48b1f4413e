/*
 * Evaluates the ellipse or the trochoid at a parameter t, in extended or double precision, as a
 * bare point or with three derivatives. Each variant works out its sines and cosines first and
 * hands them to one shared formula, so the extended point and the jet's values agree bit for bit.
 * Nothing is kept between calls.
 */
#include "core/profile.h"

#include <cmath>

#include "core/extended.h"

namespace {

// One expression for the profile's values, shared by the point, its derivatives and the double
// precision scan.
template <typename Values, typename Real, typename Angle>
Values valuesOf(int profile, Real M, Real N, const Angle& ofT, const Angle& ofMT) {
    // The ellipse never reads ofMT, so its callers pass ofT twice and save a second sine and
    // cosine.
    if (profile == ellipse) return {M * ofT.cos, N * ofT.sin};
    return {M * ofT.cos + M * ofMT.cos / 4, N * ofT.sin - N * ofMT.sin / 4};
}

ProfileUV valuesFrom(int profile, Ext M, Ext N, const SinCos& ofT, const SinCos& ofMT) {
    return valuesOf<ProfileUV>(profile, M, N, ofT, ofMT);
}

struct SinCosDouble {
    double sin;
    double cos;
};

SinCosDouble sinCosDouble(double x) { return {std::sin(x), std::cos(x)}; }

}  // namespace

SinCos sinCosOf(Ext x) {
    SinCos r;
    sincosl(x, &r.sin, &r.cos);
    return r;
}

ProfileUV profileUV(int profile, Ext M, Ext N, Ext t) {
    const SinCos ofT = sinCosOf(t);
    if (profile == ellipse) return valuesFrom(ellipse, M, N, ofT, ofT);
    return valuesFrom(trochoid, M, N, ofT, sinCosOf(M * t));
}

ProfileUVDouble profileUVDouble(int profile, double M, double N, double t) {
    const SinCosDouble ofT = sinCosDouble(t);
    if (profile == ellipse) return valuesOf<ProfileUVDouble>(profile, M, N, ofT, ofT);
    return valuesOf<ProfileUVDouble>(profile, M, N, ofT, sinCosDouble(M * t));
}

ProfileJet profileJet(int profile, Ext M, Ext N, Ext t) {
    const SinCos ofT = sinCosOf(t);
    const Ext c = ofT.cos, s = ofT.sin;
    if (profile == ellipse) {
        const ProfileUV p = valuesFrom(ellipse, M, N, ofT, ofT);
        return {{p.u, -M * s, -M * c, M * s}, {p.v, N * c, -N * s, -N * c}};
    }
    const SinCos ofMT = sinCosOf(M * t);
    const Ext cm = ofMT.cos, sm = ofMT.sin;
    const ProfileUV p = valuesFrom(trochoid, M, N, ofT, ofMT);
    // Each derivative of the M·t terms brings out another factor M: with M = 4, M·cos(M·t)/4 is
    // cos 4t and its first derivative −M·M·sin(M·t)/4 is −4·sin 4t.
    return {{p.u, -M * s - M * M * sm / 4, -M * c - M * M * M * cm / 4, M * s + M * M * M * M * sm / 4},
            {p.v, N * c - N * M * cm / 4, -N * s + N * M * M * sm / 4, -N * c + N * M * M * M * cm / 4}};
}
