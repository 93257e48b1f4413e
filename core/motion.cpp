#include "core/motion.h"

#include "core/extended.h"
#include "core/floor.h"

namespace {

constexpr double WARM_UP_SAMPLES = 4;  // samples before the first acceleration

// Acceleration from the two-point means of velocity of two successive samples, over four sample intervals.
void estimateAcceleration(SimState& s) {
    s.Xktt = (Ext(s.XktMean) - s.XktMeanPrev) / (4 * Ext(s.dtDeg));
    s.Yktt = (Ext(s.YktMean) - s.YktMeanPrev) / (4 * Ext(s.dtDeg));
    s.XktMeanPrev = s.XktMean;
    s.YktMeanPrev = s.YktMean;
    s.XktMean = s.Xkt;
    s.YktMean = s.Ykt;
    s.Xktt = roundHalfUp(s.Xktt, 2);
    s.Yktt = roundHalfUp(s.Yktt, 2);
}

// One sample per degree turned; the samples are taken as one degree apart at the set speed.
void takeSample(SimState& s) {
    s.dtDeg = 1 / Ext(s.dfi);
    s.Xkt = (Ext(s.Xk) - s.XkPrev) / s.dtDeg;
    s.Ykt = (Ext(s.Yk) - s.YkPrev) / s.dtDeg;
    s.XkPrev = s.Xk;
    s.YkPrev = s.Yk;
    s.XktMean = (Ext(s.XktMean) + s.Xkt) / 2;
    s.YktMean = (Ext(s.YktMean) + s.Ykt) / 2;
    s.sampleCount = s.sampleCount + 1;
    if (s.sampleCount >= WARM_UP_SAMPLES) estimateAcceleration(s);
    s.Xkt = roundHalfUp(s.Xkt, 4);
    s.Ykt = roundHalfUp(s.Ykt, 4);
    s.Xk = roundHalfUp(s.Xk, 1);
    s.Yk = roundHalfUp(s.Yk, 2);
}

// An index into the history tables, or -1 where it would fall outside them (also not finite).
int historyIndex(double index) { return index >= 0 && index < HISTORY_SIZE ? static_cast<int>(index) : -1; }

}  // namespace

double roundHalfUp(double x, int decimals) {
    Ext scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const Ext scaled = x * scale;
    const Ext whole = floorOf(scaled);
    return static_cast<double>((scaled - whole >= 0.5L ? whole + 1 : whole) / scale);
}

void updateMotion(SimState& s) {
    s.degAccum = s.dfi / Ext(s.fps) + s.degAccum;
    if (s.degAccum < 1) return;
    takeSample(s);
    s.degAccum = 0;  // the part of a degree beyond the first is dropped, not carried
}

void recordHistory(SimState& s) {
    s.deg = floorOf(DEG_PER_RAD * Ext(s.Fi));
    const int at = historyIndex(s.deg);
    if (at >= 0) {
        s.histXkt[at] = s.Xkt;
        s.histYkt[at] = s.Ykt;
        s.histXktt[at] = s.Xktt;
        s.histYktt[at] = s.Yktt;
        s.histXk[at] = s.Xk;
        s.histYk[at] = s.Yk;
    }
    // The three entries ahead of the angle are cleared: a short gap ahead of the cursor.
    for (int ahead = 1; ahead <= 3; ++ahead) {
        const int i = historyIndex(s.deg + ahead);
        if (i < 0) continue;
        s.histXkt[i] = s.histYkt[i] = s.histXktt[i] = s.histYktt[i] = s.histXk[i] = s.histYk[i] = 0;
    }
}
