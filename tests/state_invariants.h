// The soundness of the state that every frame must keep, whatever keys arrived: the ranges of the
// angle and the counters, the switches, and the scales the drawing divides nothing by.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "core/sim_state.h"

inline bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v); }

// The first broken rule after a frame, or the empty string. `previousSampleCount` is the count
// after the frame before; `scalesBounded` asks for finite, nonzero A and B, which keys alone keep
// but start values set from outside need not.
inline std::string stateBreach(const SimState& s, double previousSampleCount, bool scalesBounded = true) {
    std::ostringstream why;
    why.precision(17);
    if (s.piValue != 3.14159265358) why << "piValue changed to " << s.piValue;
    else if (!(s.Fi >= 0 && s.Fi <= 2 * s.piValue)) why << "Fi " << s.Fi << " outside 0 … 2·piValue";
    else if (!isWhole(s.deg) || s.deg < 0 || s.deg > 360) why << "deg " << s.deg << " outside the whole numbers 0 … 360";
    else if (!(s.fps > 0)) why << "fps " << s.fps << " not above 0";
    else if (!isWhole(s.paramIndex) || s.paramIndex < 3 || s.paramIndex > 11)
        why << "paramIndex " << s.paramIndex << " outside the whole numbers 3 … 11";
    else if (!isWhole(s.dfi) || s.dfi < 1) why << "dfi " << s.dfi << " not a whole number of at least 1";
    else if (s.profile != 0 && s.profile != 1) why << "profile " << s.profile << " neither 0 nor 1";
    else if (s.graphMode != 0 && s.graphMode != 1) why << "graphMode " << s.graphMode << " neither 0 nor 1";
    else if (scalesBounded && !(std::isfinite(s.A) && s.A != 0)) why << "A " << s.A << " not finite and nonzero";
    else if (scalesBounded && !(std::isfinite(s.B) && s.B != 0)) why << "B " << s.B << " not finite and nonzero";
    else if (!isWhole(s.sampleCount) || s.sampleCount < previousSampleCount)
        why << "sampleCount fell from " << previousSampleCount << " to " << s.sampleCount;
    else if (!isWhole(s.frameCount) || s.frameCount < 0 || s.frameCount > 19)
        why << "frameCount " << s.frameCount << " outside 0 … 19";
    else if (s.activePage + s.visiblePage != 1 || s.activePage * s.visiblePage != 0)
        why << "pages " << s.activePage << ", " << s.visiblePage << " not 0 and 1";
    return why.str();
}
