// What the page's exact-motion worker needs of a frame: the values that the comparison with the
// exact motion reads, handed from the program to the worker's own copy of the state.
#pragma once

#include "core/exact_kinematics.h"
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

// The worker works the exact curves out from the values handed over.
constexpr bool handsOverTheCamParameters() {
    for (const CamParameterField& parameter : CAM_PARAMETER_FIELDS) {
        bool handed = false;
        for (double SimState::*field : LAB_FIELDS) handed = handed || field == parameter.field;
        if (!handed) return false;
    }
    return true;
}
static_assert(handsOverTheCamParameters(), "LAB_FIELDS holds every field of CAM_PARAMETER_FIELDS");
