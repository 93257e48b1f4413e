/*
 * Runs the program from the initial state through the title and then frame after frame, over state
 * and window points that the caller owns. Each frame draws and advances the simulation in a fixed
 * order, calls the host's hook, and only then acts on the navigation keys. Those keys reach it
 * through s.keyPressed, which the steps and the screens share.
 */
#include "app/frame_loop.h"

#include <memory>

#include "core/cam_pose.h"
#include "core/contact.h"
#include "core/motion.h"
#include "screens/overlay.h"
#include "screens/title.h"
#include "sim/cam_window.h"
#include "sim/data_window.h"
#include "sim/editing.h"
#include "sim/graph_window.h"

void prepareStartUp(SimState& s, Display& d) {
    setTextRows(d, 80, 43);
    initState(s);
}

void startProgram(SimState& s, Display& d, const ProgramHooks& hooks) {
    prepareStartUp(s, d);
    if (hooks.afterStartUp) hooks.afterStartUp(s);
    showTitle(s, d);
}

namespace {

// The colour of the frame's texts.
constexpr int FRAME_TEXT_COLOUR = 7;

void frameWords(const SimState& s, Display& d) {
    setColor(d, FRAME_TEXT_COLOUR);
    rewordDataWindow(s, d);
    frameGraphWindow(d);
}

}  // namespace

void runFrameSteps(SimState& s, WindowPoints& kept, Display& d) {
    setScreenPages(d, s.activePage, s.visiblePage);
    // Swapped only after the display has been given the pair, so the next frame draws on the other
    // page. For the rest of this frame the two fields already hold the next frame's roles.
    std::swap(s.activePage, s.visiblePage);
    markFrameStart(s, clockSeconds(d));
    setColor(d, FRAME_TEXT_COLOUR, 0);
    clearScreen(d, 1);
    setColor(d, FRAME_TEXT_COLOUR, 0);
    drawCamFrame(s, d);
    advanceAngle(s);
    rotateCentre(s);
    updateReach(s);
    placeSeedPoint(s);
    drawTrajectory(s, d, kept);
    drawCamLabels(s, d);
    drawCamMarks(s, d);
    drawContact(s, findContact(s), d);
    applyKey(s, d);
    updateMotion(s);
    drawDataWindow(s, d);
    calibrateFps(s, clockSeconds(d));
    openGraphWindow(s, d);
    recordHistory(s);
    drawGraphWindow(s, d, kept);
}

void handleNavigationKeys(SimState& s, Display& d) {
    for (;;) {
        // Tested again after each screen, since a screen may leave another of these keys behind;
        // the loop ends only once keyPressed holds something else.
        if (s.keyPressed != "m" && s.keyPressed != "h" && s.keyPressed != "q") return;
        if (s.keyPressed == "q") endProgram(d);
        if (s.keyPressed == "m") showTitle(s, d);
        if (s.keyPressed == "h") showRunHelp(s, d, frameWords);
    }
}

void runFrame(SimState& s, WindowPoints& kept, Display& d, long frame, const ProgramHooks& hooks) {
    d.runningFrame = frame;
    runFrameSteps(s, kept, d);
    d.runningFrame = 0;
    if (hooks.afterFrame) hooks.afterFrame(frame);
    handleNavigationKeys(s, d);
}

void runProgram(SimState& s, WindowPoints& kept, Display& d, const ProgramHooks& hooks, long maxFrames) {
    startProgram(s, d, hooks);
    for (long frame = 1; maxFrames < 0 || frame <= maxFrames; ++frame) runFrame(s, kept, d, frame, hooks);
}

void runSimulation(Display& d, const ProgramHooks& hooks) {
    auto state = std::make_unique<SimState>();
    auto kept = std::make_unique<WindowPoints>();
    runProgram(*state, *kept, d, hooks);
    // Holds only because runProgram is called with its default limit of -1, which makes its loop
    // endless; with a limit, control would arrive here and the behaviour would be undefined.
    __builtin_unreachable();
}
