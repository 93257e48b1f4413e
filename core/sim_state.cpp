/*
 * Resets the record, histories and cache included, then writes the start values.
 */
#include "core/sim_state.h"

void initState(SimState& s) {
    s = SimState{};
    s.paramIndex = 3;
    s.activePage = 0;
    s.visiblePage = 1;
    s.AlphaP = 2.0;
    s.BettaP = 2.0;
    s.AlphaC = 2.0;
    s.BettaC = 2.0;
    s.M = 2.0;
    s.N = 2.0;
    s.A = 1.0;
    s.B = 1.0;
    // The motion code divides by dfi and fps, so neither starts at zero.
    s.dfi = 30;
    s.fps = 1;
    s.piValue = 3.14159265358;
    s.Fi = 0;
    s.frameCount = 0;
    s.XkPrev = 0;
    s.YkPrev = 0;
    s.XktMeanPrev = 0;
    s.YktMeanPrev = 0;
}
