/*
 * Brings a headless simulation past its scripted start-up and warm-up, then steps it frame by
 * frame on one running count.
 */
#include "bench/running_program.h"

#include <cstdio>
#include <cstdlib>

#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"

std::unique_ptr<RunningProgram> startSimulation(ProfileKind profile, long warmFrames) {
    auto p = std::make_unique<RunningProgram>();
    const KeyScriptResult keys = parseKeyScript(profile == trochoid ? "x 1 1:5" : "x 1");
    if (!keys.error.empty()) {
        std::fprintf(stderr, "camsim_bench: bad key script: %s\n", keys.error.c_str());
        std::exit(1);
    }
    p->host.script = keys.keys;
    // Points into the heap object, so it survives returning the unique_ptr but not moving the
    // struct itself.
    p->d->host = &p->host;
    startProgram(*p->s, *p->d);
    for (long i = 0; i < warmFrames; ++i) runOneFrame(*p);
    return p;
}

void runOneFrame(RunningProgram& p) {
    // Numbers start at 1 and include warm-up: after 100 warm frames the next is 101.
    runFrame(*p.s, *p.kept, *p.d, ++p.frames);
}

int textCellsPerFrame(ProfileKind profile) {
    auto p = startSimulation(profile, 100);
    runOneFrame(*p);
    int cells = 0;
    for (const std::uint8_t c : p->d->cells[p->d->screen.drawPage]) cells += c != 0;
    return cells;
}
