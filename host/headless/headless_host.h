// The headless host: a virtual display, a key script and a virtual clock. Tests and
// camsim-replay drive the real program through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/display.h"

// One scripted press; frame 0 delivers it as soon as the press before it has been read,
// frame F holds it back until the key read of simulation frame F.
struct ScriptedKey {
    Key key;
    long frame = 0;
};

struct HostContext {
    std::vector<ScriptedKey> script;
    std::size_t nextKey = 0;
    double startTime = 43200.0;     // virtual time of day at the start, seconds since midnight
    double pollTime = 1.0 / 60.0;   // virtual seconds that each key poll takes
    std::int64_t polls = 0;
    long presents = 0;
    // Called (when set) just before a key is handed to a screen that waits for it, outside the
    // frames: the last moment at which the picture that such a key may end is still whole.
    std::function<void()> beforeWaitingKey;
};

// Thrown by the host where the real program would end the process.
struct ProgramEnded {
    int status;
};

// Thrown when a screen waits for a key and the script has none left.
struct ScriptExhausted {};
