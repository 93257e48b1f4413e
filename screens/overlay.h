// The in-run help overlay: the frozen picture labelled until Space.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

// The frozen frame's own words printed again in the display's language, on the draw page: the
// overlay relabels the frame with it when the host changes the screens' language.
using FrameWords = void (*)(const SimState& s, Display& d);

void showRunHelp(SimState& s, Display& d, FrameWords frameWords);
