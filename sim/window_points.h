// The points the simulation's windows keep from frame to frame, one slot a degree 0 … 360.
#pragma once

#include "display/display.h"
#include "display/draw.h"

struct WindowPoints {
    KeptPoint graphX[361];      // the graph window's curve of X, velocity or acceleration
    KeptPoint graphY[361];      // and of Y
    KeptPoint trajectory[361];  // the cam window's trajectory of K
};

// The display's, made empty at the first call on a display.
WindowPoints& windowPoints(Display& d);
