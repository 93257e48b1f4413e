// The points the simulation's windows keep from frame to frame, one slot a degree 0 … 360: the
// driver of the frames owns them beside the state, and a fresh record keeps none.
#pragma once

#include "display/draw.h"

struct WindowPoints {
    KeptPoint graphX[361];      // the graph window's curve of X, velocity or acceleration
    KeptPoint graphY[361];      // and of Y
    KeptPoint trajectory[361];  // the cam window's trajectory of K
};
