// The same keys and clock give the same state, bit for bit, on every build: digests of a fixed
// session's results (every frame's text, the pages and the history) are pinned here, so that a
// change that moves a single bit of the results shows, while a new variable that moves none
// leaves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/state_fields.h"
#include "display/display.h"
#include "display/present.h"
#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "sim/window_points.h"

namespace {

struct Digest {
    std::uint64_t value = 1469598103934665603ull;  // FNV-1a, 64 bits
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(double x) { add(&x, sizeof x); }
};

void addState(Digest& digest, const SimState& s) {
    for (const StateField& field : STATE_FIELDS) {
        switch (field.kind) {
            case FieldKind::number: digest.add(s.*field.number); break;
            case FieldKind::page: digest.add(&(s.*field.page), sizeof(std::int16_t)); break;
            case FieldKind::key: digest.add((s.*field.key).data(), (s.*field.key).size()); break;
        }
    }
}

struct SessionDigests {
    std::uint64_t states;  // compared between runs only: a new variable changes it
    std::uint64_t texts;   // the text grid after every frame: the data window's numbers
    std::uint64_t pages;
    std::uint64_t history;
};

struct Session {
    const char* name;
    const char* keys;
    long frames;
    double pollTime;
    double M, AlphaC;  // start values set before the title
};

// Every parameter edited, both profiles, both graph modes, a visit to the menu and the overlay.
const Session EDITS = {
    "edits",
    "x 1 40:+*3 60:space 70:-*4 90:space 100:+*6 120:space 130:-*3 150:space 160:+*5 180:space 190:-*2 "
    "210:space 220:+*4 240:space 250:+*3 270:space 280:-*2 300:5 360:g 420:m x 1 430:h space 450:5 "
    "470:g 500:space 510:+*20",
    600, 1.0 / 60.0, 2, 2};
// An elongated cam off the pole, a clock of 13 ms a poll, the trochoid from frame 46 on.
const Session TROCHOID = {"trochoid", "x 1 45:5", 90, 0.013, 2.7, 2.9};

// `cold`: the kept kinematics and the windows' kept points are forgotten after every frame, so
// that every frame computes afresh.
SessionDigests runSession(const Session& session, bool cold) {
    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    host.pollTime = session.pollTime;
    const KeyScriptResult script = parseKeyScript(session.keys);
    EXPECT_EQ(script.error, "");
    host.script = script.keys;
    auto kept = std::make_unique<WindowPoints>();
    Digest states, texts;
    const RunResult result = runHeadless(*d, *s, host, session.frames, [&](long) {
        addState(states, *s);
        texts.add(d->cells, sizeof d->cells);
        if (cold) {
            s->cache = KinematicsCache{};
            *kept = WindowPoints{};
        }
    }, [&] {
        s->M = session.M;
        s->AlphaC = session.AlphaC;
    }, kept.get());
    EXPECT_EQ(result.frames, session.frames);
    Digest pages, history;
    std::vector<std::uint8_t> unpacked(static_cast<std::size_t>(PAGE_COUNT) * SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int page = 0; page < PAGE_COUNT; ++page)
        unpackPage(d->pixels[page], unpacked.data() + static_cast<std::size_t>(page) * SCREEN_WIDTH * SCREEN_HEIGHT);
    pages.add(unpacked.data(), unpacked.size());
    pages.add(d->cells, sizeof d->cells);
    for (const HistoryTable& table : HISTORY_TABLES) history.add((*s).*table.table, sizeof(double) * HISTORY_SIZE);
    return {states.value, texts.value, pages.value, history.value};
}

// Every state of every frame, both pages and the history agree bit for bit between a run that
// keeps its kinematics and points from frame to frame and one that computes every frame afresh.
TEST(Determinism, RepeatedSessionIsBitIdenticalWithOrWithoutKeptValues) {
    for (const Session& session : {EDITS, TROCHOID}) {
        SCOPED_TRACE(session.name);
        const SessionDigests first = runSession(session, false);
        const SessionDigests second = runSession(session, true);
        EXPECT_EQ(first.states, second.states);
        EXPECT_EQ(first.texts, second.texts);
        EXPECT_EQ(first.pages, second.pages);
        EXPECT_EQ(first.history, second.history);
    }
}

TEST(Determinism, SessionDigestsArePinned) {
#if defined(__x86_64__) && (__LDBL_MANT_DIG__ == 64)
    const SessionDigests digests = runSession(EDITS, false);
    EXPECT_EQ(digests.texts, 0x164d3fb88d94c620ull) << std::hex << digests.texts;
    EXPECT_EQ(digests.pages, 0xd749f711e23239ffull) << std::hex << digests.pages;
    EXPECT_EQ(digests.history, 0x62b1b891286a756bull) << std::hex << digests.history;
#else
    GTEST_SKIP() << "the digests are those of 80-bit extended precision";
#endif
}

}  // namespace
