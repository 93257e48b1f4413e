// The cam window: the mechanism to scale on the right of the simulation screen.
#pragma once

#include "core/contact.h"
#include "core/sim_state.h"
#include "display/display.h"
#include "display/draw.h"
#include "sim/window_points.h"

// Mechanism coordinates to cam-window pixels: X = 465 + 10·B·x, Y = 175 − 10·B·y.
DrawPoint toScreen(const SimState& s, long double x, long double y);

void drawCamFrame(const SimState& s, Display& d);
void drawTrajectory(const SimState& s, Display& d, WindowPoints& kept);
void drawCamLabels(const SimState& s, Display& d);
void drawCamMarks(const SimState& s, Display& d);
// The cam outline through the points the search scanned, from the seed point, then the rocker
// resting at the height of K.
void drawContact(const SimState& s, const ContactFound& found, Display& d);
