// What the page's exact-motion worker needs of a frame: the values that the comparison with the
// exact motion reads, handed from the program to the worker's own copy of the state.
#pragma once

#include "core/sim_state.h"

inline constexpr double SimState::*LAB_FIELDS[] = {
    &SimState::Fi, &SimState::sampleCount, &SimState::piValue, &SimState::dfi, &SimState::profile,
    &SimState::M, &SimState::N, &SimState::AlphaP, &SimState::BettaP, &SimState::AlphaC, &SimState::BettaC,
    &SimState::Xk, &SimState::Yk, &SimState::Xkt, &SimState::Ykt, &SimState::Xktt, &SimState::Yktt,
};
constexpr int LAB_FIELD_COUNT = sizeof LAB_FIELDS / sizeof LAB_FIELDS[0];

inline void packLabFrame(const SimState& s, double out[LAB_FIELD_COUNT]) {
    for (int i = 0; i < LAB_FIELD_COUNT; ++i) out[i] = s.*LAB_FIELDS[i];
}

inline void unpackLabFrame(const double values[LAB_FIELD_COUNT], SimState& s) {
    for (int i = 0; i < LAB_FIELD_COUNT; ++i) s.*LAB_FIELDS[i] = values[i];
}

// What the exact curves are computed from: the values that camParameters reads. The page tags
// the curves with them and draws only those whose values are the program's.
inline constexpr double SimState::*LAB_CURVE_FIELDS[] = {
    &SimState::piValue, &SimState::dfi, &SimState::profile, &SimState::M, &SimState::N,
    &SimState::AlphaP, &SimState::BettaP, &SimState::AlphaC, &SimState::BettaC,
};
constexpr int LAB_CURVE_FIELD_COUNT = sizeof LAB_CURVE_FIELDS / sizeof LAB_CURVE_FIELDS[0];

// The error summary's numbers as the worker hands them to the page.
enum LabErrors {
    LAB_ERRORS_WHOLE, LAB_ERRORS_FIRST_FRAME, LAB_ERRORS_LAST_FRAME, LAB_ERRORS_SAMPLES, LAB_ERRORS_WITHOUT_EXACT,
    LAB_ERRORS_MAX, LAB_ERRORS_MEAN = LAB_ERRORS_MAX + 6, LAB_ERRORS_AT_JUMPS = LAB_ERRORS_MEAN + 6,
    LAB_ERRORS_LAST_START_UP_FRAME, LAB_ERRORS_START_UP_OVER, LAB_ERRORS_SIZE
};
