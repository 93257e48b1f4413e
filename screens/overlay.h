// The in-run help overlay: the frozen picture labelled until Space.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void showRunHelp(SimState& s, Display& d);
