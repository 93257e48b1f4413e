/*
 * Keeps one WindowPoints per display in callerMemory, which must hold nothing else, since the cast
 * back is unchecked.
 */
#include "sim/window_points.h"

WindowPoints& windowPoints(Display& d) {
    if (!d.callerMemory) d.callerMemory = std::make_shared<WindowPoints>();
    return *static_cast<WindowPoints*>(d.callerMemory.get());
}
