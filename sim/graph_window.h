// The graph window: velocity or acceleration against the angle, bottom left.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"
#include "sim/window_points.h"

void openGraphWindow(const SimState& s, Display& d);
void drawGraphWindow(const SimState& s, Display& d, WindowPoints& kept);
// The window's frame drawn again over the text row above it, which it shares a pixel row with;
// what the window shows stays.
void frameGraphWindow(Display& d);
