// A fresh display opened on the 80 × 43 grid with the frame's colours, the initial state, and a
// headless host whose empty key reads return nothing: the ground the windows and the search draw on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sim_state.h"
#include "display/display.h"
#include "display/present.h"
#include "host/headless/headless_host.h"
#include "sim/window_points.h"

struct ScreenFixture : ::testing::Test {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    std::unique_ptr<WindowPoints> kept = std::make_unique<WindowPoints>();  // the windows' points
    HostContext host;

    void SetUp() override {
        d->runningFrame = 1;  // an empty read returns "" instead of ending the run
        d->host = &host;
        setTextRows(*d, 80, 43);
        setScreenPages(*d, 0, 1);
        setColor(*d, 7, 0);
        initState(*s);
    }
    int pixel(int x, int y) const { return pixelAt(*d, 0, x, y); }
    int pixelsOfColour(int colour) const {
        std::vector<std::uint8_t> page(SCREEN_WIDTH * SCREEN_HEIGHT);
        unpackPage(d->pixels[0], page.data());
        int n = 0;
        for (std::uint8_t p : page) n += p == colour;
        return n;
    }
};
