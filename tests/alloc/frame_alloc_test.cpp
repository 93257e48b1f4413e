// After start-up a frame allocates nothing: not while the cam turns, nor while keys edit the
// parameters, switch the profile or the graphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "tests/alloc/counting_new.h"

namespace {

// Allocations in frames first … last of the run on `script`, counted from the end of frame
// first − 1 to the end of frame last.
long allocationsInFrames(const std::string& script, long first, long last) {
    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    const KeyScriptResult keys = parseKeyScript(script);
    EXPECT_EQ(keys.error, "");
    host.script = keys.keys;
    long counted = -1;
    const RunResult result = runHeadless(*d, *s, host, last, [&](long frame) {
        if (frame == first - 1) startCountingAllocations();
        if (frame == last) counted = stopCountingAllocations();
    });
    EXPECT_EQ(result.frames, last);
    return counted;
}

struct AllocCase {
    const char* what;
    const char* script;
};

const AllocCase CASES[] = {
    {"ellipse turning", "x 1"},
    {"trochoid turning", "x 1 1:5"},
    {"editing keys", "x 1 101:+ 110:space 120:- 130:space*3 140:+ 150:g 160:5 170:g 180:5 190:z 195:right"},
};

TEST(FrameAllocations, NoneAfterStartUp) {
    for (const AllocCase& c : CASES) EXPECT_EQ(allocationsInFrames(c.script, 101, 300), 0) << c.what;
}

int* volatile escaped = nullptr;  // so that the compiler cannot drop the allocation

TEST(FrameAllocations, TheCounterSeesAnAllocation) {
    startCountingAllocations();
    escaped = new int(7);
    EXPECT_EQ(stopCountingAllocations(), 1);
    delete escaped;
}

}  // namespace
