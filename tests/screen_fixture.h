// A fresh display opened on the 80 × 43 grid with the frame's colours, the initial state, and a
// headless host whose empty key reads return nothing: the ground the windows and the search draw on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"

struct ScreenFixture : ::testing::Test {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    HostContext host;

    void SetUp() override {
        host.inFrame = true;  // an empty read returns "" instead of ending the run
        d->host = &host;
        setTextRows(*d, 80, 43);
        setScreenPages(*d, 0, 1);
        setColor(*d, 7, 0);
        initState(*s);
    }
    std::uint8_t pixel(int x, int y) const { return d->pixels[0][y * SCREEN_WIDTH + x]; }
    int pixelsOfColour(int colour) const {
        int n = 0;
        for (std::uint8_t p : d->pixels[0]) n += p == colour;
        return n;
    }
};
