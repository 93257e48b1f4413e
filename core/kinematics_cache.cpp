/*
 * Looks up what the kinematics has kept, matching by the bits of the inputs. keptTurn computes and
 * stores on a miss, while the scan lookups only read: they answer with null or -1, and it is up to
 * the caller to compute the value.
 */
#include "core/kinematics_cache.h"

#include <cstring>

std::uint64_t keyBits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

ScanKey scanKey(double piValue, double M, double N, int profile) {
    return {keyBits(piValue), keyBits(M), keyBits(N), profile};
}

bool sameScanKey(const ScanKey& a, const ScanKey& b) {
    return a.piValue == b.piValue && a.M == b.M && a.N == b.N && a.profile == b.profile;
}

SinCos keptTurn(KinematicsCache& c, double Fi) {
    const std::uint64_t key = keyBits(Fi);
    if (!c.turn.filled || c.turn.fi != key) {
        c.turn.turn = sinCosOf(Fi);
        c.turn.fi = key;
        c.turn.filled = true;
    }
    return c.turn.turn;
}

const ProfileUV* keptScanPoint(const KinematicsCache& c, const ScanKey& key, double t) {
    const KeptScan& scan = c.scan;
    if (!scan.filled || !sameScanKey(scan.key, key) || scan.count == 0) return nullptr;
    const std::uint64_t bits = keyBits(t);
    if (bits == keyBits(scan.t[0])) return &scan.uv[0];
    if (bits == keyBits(scan.after)) return &scan.afterUV;
    return nullptr;
}

// The scan's parameters fall strictly from the first to the last.
int scanIndexOf(const KeptScan& scan, double t) {
    // Binary search over the first count entries; an empty scan gives hi = -1 and falls straight
    // through to -1.
    int lo = 0, hi = scan.count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (scan.t[mid] > t) {
            lo = mid + 1;
        } else if (scan.t[mid] < t) {
            hi = mid - 1;
        } else {
            // Equal values can still differ in bits, as 0 and −0 do, and then count as not found.
            return keyBits(scan.t[mid]) == keyBits(t) ? mid : -1;
        }
    }
    return -1;
}
