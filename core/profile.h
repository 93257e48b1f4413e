// The two cam profiles in the cam's own coordinates, and the sine and cosine they are made of.
#pragma once

enum ProfileKind : int { ellipse = 0, trochoid = 1 };

struct SinCos {
    long double sin;
    long double cos;
};

// The sine and the cosine of one argument from one shared reduction: the same bits as sinl and
// cosl give for it.
SinCos sinCosOf(long double x);

struct ProfileUV {
    long double u;
    long double v;
};

// The ellipse: u = M·cos t, v = N·sin t. The trochoid adds a second harmonic whose factor is
// the semi-axis M itself: u = M·cos t + M·cos(M·t)/4, v = N·sin t − N·sin(M·t)/4.
ProfileUV profileUV(int profile, long double M, long double N, long double t);

// The same values in double precision: close to profileUV's, never its bits; for a coarse scan
// whose close calls go to profileUV.
struct ProfileUVDouble {
    double u;
    double v;
};
ProfileUVDouble profileUVDouble(int profile, double M, double N, double t);

// The profile and its first three derivatives by t; the values (index 0) are the bits of
// profileUV.
struct ProfileJet {
    long double u[4];
    long double v[4];
};
ProfileJet profileJet(int profile, long double M, long double N, long double t);
