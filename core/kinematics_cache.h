// What the kinematics keeps from frame to frame. The scan asks for the profile at the same 128
// parameters every frame, the refinement at 33 that depend only on tBest, one of those 128,
// and the pose turns everything by the one Fi of the frame. Each kept value is keyed by every
// bit of what it was computed from, so a hit gives exactly the bits a fresh computation gives.
// The state record owns one; a fresh one (or initState) starts cold.
#pragma once

#include <cstdint>
#include <vector>

#include "core/profile.h"

// The scan's parameters: piValue and the 127 steps below it.
constexpr int SCAN_POINTS = 128;
// The refinement's windows around tBest, three points each.
constexpr int REFINE_WINDOWS = 11;

// A double's bits as a key: 0 and −0 (and their products) differ.
std::uint64_t keyBits(double x);

struct KeptTurn {
    bool filled = false;
    std::uint64_t fi = 0;
    SinCos turn{};
};

struct ScanKey {
    std::uint64_t piValue = 0, M = 0, N = 0;
    int profile = 0;
};

// The scan's parameters in their order with their profile points, and the parameter it stops
// at (the ellipse's next seed) with its point.
struct KeptScan {
    bool filled = false;
    ScanKey key;
    int count = 0;
    double t[SCAN_POINTS] = {};
    ProfileUV uv[SCAN_POINTS] = {};
    double after = 0;
    ProfileUV afterUV{};
};

// The profile points of the refinement's windows around one tBest.
struct KeptWindows {
    bool filled = false;
    int windows = 0;
    ProfileUV uv[REFINE_WINDOWS][3] = {};
};

struct KinematicsCache {
    KeptTurn turn;
    KeptScan scan;
    // By the index of tBest among the scan's parameters; cleared when the scan changes.
    std::vector<KeptWindows> windows = std::vector<KeptWindows>(SCAN_POINTS);
};

ScanKey scanKey(double piValue, double M, double N, int profile);
bool sameScanKey(const ScanKey& a, const ScanKey& b);

// The sine and cosine of Fi, computed once for each Fi.
SinCos keptTurn(KinematicsCache& c, double Fi);

// The kept profile point at t of the scan that `key` describes: the scan's first parameter or
// the one it stops at. Null when none is kept.
const ProfileUV* keptScanPoint(const KinematicsCache& c, const ScanKey& key, double t);

// The index of t among the kept scan's parameters, or −1.
int scanIndexOf(const KeptScan& scan, double t);
