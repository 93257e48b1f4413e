#include "core/cam_pose.h"

#include <cmath>

#include "core/extended.h"

void markFrameStart(SimState& s, float clockReading) { s.frameStart = clockReading; }

// Normally a single subtraction of one turn, which is exact. A step of more than a turn (a very
// high dfi at a low frame rate) is reduced by all its whole turns at once, exactly, so that Fi, and
// with it the degree index of the history, stays within one turn; a whole number of turns leaves
// one turn, as single subtractions would.
static double reduceByWholeTurns(double fi, Ext turn) {
    const Ext rest = std::fmod(Ext(fi), turn);
    return static_cast<double>(rest == 0 ? turn : rest);
}

void advanceAngle(SimState& s) {
    const Ext turn = 2 * Ext(s.piValue);
    s.Fi = s.Fi + s.dfi / (Ext(s.fps) * DEG_PER_RAD);
    if (turn < s.Fi) s.Fi = reduceByWholeTurns(s.Fi, turn);
}

void rotateCentre(SimState& s) {
    const SinCos turn = keptTurn(s.cache, s.Fi);
    const Ext cosFi = turn.cos;
    const Ext sinFi = turn.sin;
    const Ext dx = Ext(s.AlphaC) - s.AlphaP;
    const Ext dy = Ext(s.BettaC) - s.BettaP;
    s.Xc = s.AlphaP + dx * cosFi - dy * sinFi;
    s.Yc = s.BettaP + dx * sinFi + dy * cosFi;
}

void updateReach(SimState& s) {
    s.maxSemiAxis = s.M > s.N ? s.M : s.N;
    const Ext dx = Ext(s.AlphaP) - s.AlphaC;
    const Ext dy = Ext(s.BettaP) - s.BettaC;
    s.reach = std::sqrt(dx * dx + dy * dy) + s.maxSemiAxis;
}

void placeSeedPoint(SimState& s) {
    // The ellipse is seeded where the last scan stopped, the trochoid always at parameter pi.
    const bool isEllipse = s.profile == ellipse;
    const int profile = isEllipse ? ellipse : trochoid;
    const double t = isEllipse ? s.t : s.piValue;
    const ProfileUV* kept = keptScanPoint(s.cache, scanKey(s.piValue, s.M, s.N, profile), t);
    const ProfileUV p = kept != nullptr ? *kept : profileUV(profile, s.M, s.N, t);
    const SinCos turn = keptTurn(s.cache, s.Fi);
    const Ext cosFi = turn.cos;
    const Ext sinFi = turn.sin;
    // The seed sums its terms in an order of its own, which can differ from turnedPoint in the last bit.
    s.Xe = p.u * cosFi - p.v * sinFi + s.Xc;
    s.Ye = s.Yc + p.u * sinFi + p.v * cosFi;
    if (isEllipse) s.Yk = s.Ye;
}

void calibrateFps(SimState& s, float clockReading) {
    s.frameEnd = clockReading;
    s.frameTimeSum = Ext(s.frameEnd) - s.frameStart + s.frameTimeSum;
    s.frameCount = s.frameCount + 1;
    if (s.frameCount != CALIBRATION_FRAMES) return;
    // A sum of 0 (all frames within one clock tick) or below (midnight passed) keeps the old rate.
    if (s.frameTimeSum > 0) s.fps = CALIBRATION_FRAMES / Ext(s.frameTimeSum);
    s.frameTimeSum = 0;
    s.frameCount = 0;
}
