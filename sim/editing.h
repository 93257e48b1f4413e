// Parameter editing: the frame's one key read and its effect.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void applyKey(SimState& s, Display& d);
