// The same keys and clock give the same state, bit for bit, on every build: digests of a fixed
// session's results (every frame's text, the pages and the history) are pinned here, so that a
// change that moves a single bit of the results shows, while a new variable that moves none
// leaves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/state_fields.h"
#include "determinism_pinned.h"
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

// The session "edits" as pinned in determinism_pinned.h: a digest of the text grid after each
// frame, of each row of both pages and of the six history tables at each degree after the last.
struct PinnedResults {
    std::vector<std::uint32_t> texts, rows, degrees;
    std::vector<std::string> history;  // the six values at each degree, for the failure's message
};

std::uint32_t folded(const Digest& digest) {
    return static_cast<std::uint32_t>(digest.value ^ (digest.value >> 32));
}

PinnedResults pinnedResults(const Session& session) {
    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    host.pollTime = session.pollTime;
    host.script = parseKeyScript(session.keys).keys;
    PinnedResults pinned;
    runHeadless(*d, *s, host, session.frames, [&](long) {
        Digest text;
        text.add(d->cells, sizeof d->cells);
        pinned.texts.push_back(folded(text));
    }, [&] {
        s->M = session.M;
        s->AlphaC = session.AlphaC;
    });
    std::vector<std::uint8_t> row(SCREEN_WIDTH);
    for (int page = 0; page < PAGE_COUNT; ++page)
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            unpackRows(d->pixels[page], y, 1, row.data());
            Digest digest;
            digest.add(row.data(), row.size());
            pinned.rows.push_back(folded(digest));
        }
    for (int degree = 0; degree < HISTORY_SIZE; ++degree) {
        Digest digest;
        std::string values;
        for (const HistoryTable& table : HISTORY_TABLES) {
            const double value = ((*s).*table.table)[degree];
            digest.add(value);
            char shown[64];
            std::snprintf(shown, sizeof shown, " %s=%.17g", table.name, value);
            values += shown;
        }
        pinned.degrees.push_back(folded(digest));
        pinned.history.push_back(values);
    }
    return pinned;
}

// The results as the header that pins them, for a change meant to move them.
void writePinnedHeader(const PinnedResults& results, const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return;
    const auto table = [&](const char* name, const std::vector<std::uint32_t>& values) {
        std::fprintf(out, "inline constexpr std::uint32_t %s[] = {", name);
        for (std::size_t i = 0; i < values.size(); ++i)
            std::fprintf(out, "%s0x%08xu,", i % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(values[i]));
        std::fprintf(out, "\n};\n");
    };
    std::fprintf(out, "// Digests of the session \"edits\" of determinism_test.cpp on 80-bit extended precision, as\n"
                      "// that test writes them to %s: its text grid after each frame, each row of\n"
                      "// page 0 and then page 1, the six history tables at each degree.\n"
                      "#pragma once\n\n#include <cstdint>\n\n", path);
    table("PINNED_TEXTS", results.texts);
    table("PINNED_ROWS", results.rows);
    table("PINNED_DEGREES", results.degrees);
    std::fclose(out);
}

// The first place where the results differ from the pinned ones, or -1.
template <std::size_t N>
long firstDifference(const std::vector<std::uint32_t>& results, const std::uint32_t (&pinned)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (i >= results.size() || results[i] != pinned[i]) return static_cast<long>(i);
    return results.size() == N ? -1 : static_cast<long>(N);
}

// The results of 600 frames that edit every parameter, bit for bit: the data window's numbers in
// every frame, both pages' pixels and the history tables. A failure names the first frame, row
// and degree that differ, and writes the header that would pin the new results.
TEST(Determinism, SessionResultsArePinned) {
#if defined(__x86_64__) && (__LDBL_MANT_DIG__ == 64)
    const PinnedResults results = pinnedResults(EDITS);
    const long frame = firstDifference(results.texts, PINNED_TEXTS);
    const long row = firstDifference(results.rows, PINNED_ROWS);
    const long degree = firstDifference(results.degrees, PINNED_DEGREES);
    EXPECT_EQ(frame, -1) << "the text grid first differs from the pinned one after frame " << frame + 1 << " of "
                         << EDITS.frames;
    EXPECT_EQ(row, -1) << "page " << row / SCREEN_HEIGHT << " first differs from the pinned one in its row "
                       << row % SCREEN_HEIGHT;
    EXPECT_EQ(degree, -1) << "the history tables first differ from the pinned ones at degree " << degree << ":"
                          << (degree >= 0 && degree < HISTORY_SIZE ? results.history[degree] : std::string());
    if (frame != -1 || row != -1 || degree != -1) {
        writePinnedHeader(results, "determinism_pinned.h");
        ADD_FAILURE() << "the results that would pin this change are in determinism_pinned.h of the test's folder";
    }
#else
    GTEST_SKIP() << "the results pinned are those of 80-bit extended precision";
#endif
}

}  // namespace
