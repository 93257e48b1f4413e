#include "sim/editing.h"

#include <cmath>

namespace {

constexpr double STEP = static_cast<double>(0.1f);    // 0.10000000149011612
constexpr double FACTOR = static_cast<double>(1.1f);  // 1.100000023841858
constexpr double FIRST_INDEX = 3, LAST_INDEX = 11;

// Scales change by a factor without bound; a press that would overflow to infinity or sink
// below the normal range is refused, since the picture could never be brought back from there.
void scale(double& value, int sign) {
    const long double factor = FACTOR;
    const auto result = static_cast<double>(sign > 0 ? value * factor : value / factor);
    if (std::isnormal(result)) value = result;
}

void step(double& value, long double delta) { value = static_cast<double>(value + delta); }

// The parameter that `paramIndex` selects moves by one step; sign is −1 for "-", +1 for "+".
void changeSelected(SimState& s, int sign) {
    const long double delta = sign * static_cast<long double>(STEP);
    const double p = s.paramIndex;
    if (p == 3) {
        if (sign > 0 || s.dfi > 1) step(s.dfi, sign * 1.0L);
    } else if (p == 4) {
        step(s.BettaP, delta);
    } else if (p == 5) {
        step(s.AlphaP, delta);
    } else if (p == 6) {
        step(s.BettaC, delta);
    } else if (p == 7) {
        step(s.AlphaC, delta);
    } else if (p == 8) {
        step(s.N, delta);
    } else if (p == 9) {
        step(s.M, delta);
    } else if (p == 10) {
        scale(s.B, sign);
    } else if (p == 11) {
        scale(s.A, sign);
    }
}

}  // namespace

void applyKey(SimState& s, Display& d) {
    s.keyPressed = readKey(d);
    const std::string& key = s.keyPressed;
    if (key == "5") s.profile = s.profile == 0 ? 1 : 0;
    if (key == "-") changeSelected(s, -1);
    if (key == "+") changeSelected(s, +1);
    if (key == " ") {
        if (s.paramIndex < LAST_INDEX)
            s.paramIndex = s.paramIndex + 1;
        else if (s.paramIndex == LAST_INDEX)
            s.paramIndex = FIRST_INDEX;
    }
    if (key == "g") s.graphMode = s.graphMode == 0 ? 1 : 0;
}
