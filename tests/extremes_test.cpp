// Extremes that keys alone reach: scales multiplied and divided thousands of times, semi-axes
// through zero to ±1000, the pole and the centre far away, the slowest and a very high speed,
// the profile switched every frame. Every frame keeps a sound state; the windows keep their frames
// and the data window prints the values by its rules.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <map>
#include <memory>
#include <string>

#include "core/sim_state.h"
#include "display/cp866.h"
#include "display/display.h"
#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "tests/screens_run.h"
#include "tests/state_invariants.h"

namespace {

// Leaves the title and the menu; the frames follow.
constexpr const char* START = "x 1 ";

struct KeyRun {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    RunResult result;
    std::string breach;  // the first broken rule of the state, with its frame
};

// Runs the script for `frames` frames and checks the state after every one; `checks` holds, by
// frame number, what to look at after that frame. A poll time of 0 keeps the clock still, so
// that `fps` stays 1.
std::unique_ptr<KeyRun> runKeys(const std::string& script, long frames,
                             const std::map<long, std::function<void(const KeyRun&)>>& checks = {},
                             double pollTime = 1.0 / 60.0) {
    auto run = std::make_unique<KeyRun>();
    HostContext host;
    const KeyScriptResult keys = parseKeyScript(script);
    EXPECT_EQ(keys.error, "");
    host.script = keys.keys;
    host.pollTime = pollTime;
    double sampleCount = 0;
    KeyRun& r = *run;
    r.result = runHeadless(*r.d, *r.s, host, frames, [&](long frame) {
        if (r.breach.empty()) {
            const std::string why = stateBreach(*r.s, sampleCount);
            if (!why.empty()) r.breach = "frame " + std::to_string(frame) + ": " + why;
        }
        sampleCount = r.s->sampleCount;
        const auto check = checks.find(frame);
        if (check != checks.end()) check->second(r);
    });
    EXPECT_EQ(r.result.ending, RunEnding::framesDone);
    EXPECT_EQ(r.breach, "");
    return run;
}

int drawnPage(const KeyRun& r) { return r.d->screen.drawPage; }

// The frames of the cam, data and graph windows on the page just drawn, in colour 3; the data
// and graph windows touch the left edge of the screen and have no left side.
::testing::AssertionResult framesIntact(const KeyRun& r) {
    const Display& d = *r.d;
    const int page = drawnPage(r);
    struct Side {
        const char* window;
        int x1, y1, x2, y2;
    };
    const Side sides[] = {
        {"cam", 299, 9, 621, 9},   {"cam", 299, 341, 621, 341}, {"cam", 299, 9, 299, 341}, {"cam", 621, 9, 621, 341},
        {"data", 0, 9, 291, 9},    {"data", 0, 201, 291, 201},  {"data", 291, 9, 291, 201},
        {"graph", 0, 239, 181, 239}, {"graph", 0, 341, 181, 341}, {"graph", 181, 239, 181, 341},
    };
    for (const Side& side : sides)
        for (int y = side.y1; y <= side.y2; ++y)
            for (int x = side.x1; x <= side.x2; ++x)
                if (pixelAt(d, page, x, y) != 3)
                    return ::testing::AssertionFailure() << "the " << side.window << " window's frame has colour "
                                                         << int(pixelAt(d, page, x, y)) << " at (" << x << ", "
                                                         << y << ")";
    return ::testing::AssertionSuccess();
}

// The data window prints the angle as the whole degree that indexes the history.
::testing::AssertionResult angleShown(const KeyRun& r) {
    const std::string text = " Fi= " + std::to_string(static_cast<long>(r.s->deg)) + " ";
    return textStandsAt(*r.d, drawnPage(r), 3, 1, text);
}

void expectSound(const KeyRun& r) {
    EXPECT_TRUE(framesIntact(r));
    EXPECT_TRUE(angleShown(r));
}

std::string repeat(const char* key, long count) { return std::string(key) + "*" + std::to_string(count) + " "; }

// Space presses that move the selection from dfi (3) to the parameter of the index.
std::string select(int paramIndex) { return paramIndex == 3 ? "" : repeat("space", paramIndex - 3); }

struct ScaleCase {
    const char* name;
    int paramIndex;
    int row, column;
    const char* label;
    double SimState::*field;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name << " (parameter " << c.paramIndex << ")"; }

class ScaleExtremes : public ::testing::TestWithParam<ScaleCase> {};

// 5000 multiplications, 10 000 divisions and 5000 multiplications again: from about 1e207
// through 1e-207 back to about 1.
TEST_P(ScaleExtremes, FiveThousandFactorsEachWay) {
    const ScaleCase& c = GetParam();
    const long first = c.paramIndex - 3 + 1;  // the frame of the first factor
    const long high = first + 5000 - 1, low = high + 10000, back = low + 5000;
    const std::string label = std::string(c.label);
    const auto shows = [&](const KeyRun& r, const std::string& value) {
        EXPECT_TRUE(textStandsAt(*r.d, drawnPage(r), c.row, c.column, label + value));
    };
    const std::map<long, std::function<void(const KeyRun&)>> checks = {
        {high,
         [&](const KeyRun& r) {
             EXPECT_GT((*r.s).*c.field, 1e206);
             EXPECT_EQ(textAt(*r.d, drawnPage(r), c.row, c.column, label.size() + 1), label + "%");
             expectSound(r);
         }},
        {low,
         [&](const KeyRun& r) {
             EXPECT_LT((*r.s).*c.field, 1e-206);
             EXPECT_GT((*r.s).*c.field, 0);
             shows(r, ".00");
             expectSound(r);
         }},
    };
    const std::string script = START + select(c.paramIndex) + repeat("+", 5000) + repeat("-", 10000) + repeat("+", 5000);
    auto run = runKeys(script, back + 1, checks);
    EXPECT_NEAR((*run->s).*c.field, 1.0, 1e-9);
    shows(*run, "%1.00");
    expectSound(*run);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScaleExtremes,
                         ::testing::Values(ScaleCase{"B", 10, 8, 15, " B=", &SimState::B},
                                           ScaleCase{"A", 11, 8, 2, "A=", &SimState::A}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SemiAxisCase {
    const char* name;
    int paramIndex;
    int row, column;
    const char* label;
    double SimState::*field;
    const char* keys;  // the profile key, or nothing
};

void PrintTo(const SemiAxisCase& c, std::ostream* os) { *os << c.name << " (parameter " << c.paramIndex << ")"; }

class SemiAxisExtremes : public ::testing::TestWithParam<SemiAxisCase> {};

// From 2 down through zero to −1000, then up through zero to +1000.
TEST_P(SemiAxisExtremes, ThroughZeroToAThousandEachWay) {
    const SemiAxisCase& c = GetParam();
    const std::string prefix = std::string(c.keys) + " " + select(c.paramIndex);
    const long first = static_cast<long>(parseKeyScript(prefix).keys.size()) + 1;
    const long nearZero = first + 20 - 1, negative = first + 10020 - 1, positive = negative + 20000;
    const std::string label = std::string(c.label);
    const auto shows = [&](const KeyRun& r, const std::string& value) {
        EXPECT_TRUE(textStandsAt(*r.d, drawnPage(r), c.row, c.column, label + value));
    };
    const std::map<long, std::function<void(const KeyRun&)>> checks = {
        {nearZero,
         [&](const KeyRun& r) {
             // Steps of 0.1 in single precision never reach 0 exactly from 2.
             EXPECT_LT((*r.s).*c.field, 0);
             EXPECT_GT((*r.s).*c.field, -1e-6);
             shows(r, "%-.00");
             expectSound(r);
         }},
        {negative,
         [&](const KeyRun& r) {
             EXPECT_NEAR((*r.s).*c.field, -1000, 1e-3);
             shows(r, "%%-.10D+04");
             expectSound(r);
         }},
    };
    auto run = runKeys(START + prefix + repeat("-", 10020) + repeat("+", 20000), positive + 1, checks);
    EXPECT_NEAR((*run->s).*c.field, 1000, 1e-3);
    shows(*run, "%1000.00");
    expectSound(*run);
}

INSTANTIATE_TEST_SUITE_P(Keys, SemiAxisExtremes,
                         ::testing::Values(SemiAxisCase{"M_ellipse", 9, 7, 2, "M=", &SimState::M, ""},
                                           SemiAxisCase{"N_ellipse", 8, 7, 15, " N=", &SimState::N, ""},
                                           SemiAxisCase{"M_trochoid", 9, 7, 2, "M=", &SimState::M, "5"},
                                           SemiAxisCase{"N_trochoid", 8, 7, 15, " N=", &SimState::N, "5"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FarCase {
    const char* name;
    int paramIndex;
    const char* key;
    int row, column;
    const char* text;  // the far coordinate's row; "Betta(P)" covers the end of a long "Alpha(P)"
    char labelAt2162;  // what stands where the labels of P and C start: "P" alone, or nothing
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name << " (parameter " << c.paramIndex << ", key " << c.key << ")"; }

class FarAway : public ::testing::TestWithParam<FarCase> {};

// 99 980 steps of 0.1 take a coordinate from 2 to 10 000.
TEST_P(FarAway, TenThousandUnitsFromTheOrigin) {
    const FarCase& c = GetParam();
    const std::string prefix = select(c.paramIndex);
    const long frames = static_cast<long>(parseKeyScript(prefix).keys.size()) + 99980 + 1;
    auto run = runKeys(START + prefix + repeat(c.key, 99980), frames);
    const KeyRun& r = *run;
    EXPECT_TRUE(textStandsAt(*r.d, drawnPage(r), c.row, c.column, c.text));
    // The far label is out of the text grid; "C" is never printed without "P".
    EXPECT_EQ(cellCharacter(*r.d, drawnPage(r), 21, 62), static_cast<std::uint8_t>(c.labelAt2162));
    expectSound(r);
}

INSTANTIATE_TEST_SUITE_P(Keys, FarAway,
                         ::testing::Values(FarCase{"pole", 5, "+", 5, 2, "Alpha(P)=%.10 Betta(P)=%2.00", 0},
                                           FarCase{"centre", 6, "-", 6, 15, " Betta(C)=%%-.10D+05", 'P'}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the clock standing still fps stays 1: each frame turns the cam by dfi degrees.
TEST(SpeedExtremes, DfiStaysAtOneBelowTheLastMinus) {
    const std::map<long, std::function<void(const KeyRun&)>> checks = {{40, [](const KeyRun& r) {
        EXPECT_EQ(r.s->dfi, 1);
        EXPECT_TRUE(textStandsAt(*r.d, drawnPage(r), 4, 1, " dfi= 1 grad/sec"));
        expectSound(r);
    }}};
    auto run = runKeys(START + repeat("-", 40), 400, checks, 0.0);
    EXPECT_EQ(run->s->fps, 1);
    EXPECT_EQ(run->s->dfi, 1);
    EXPECT_EQ(run->s->sampleCount, 400);  // a degree per frame: a sample in every frame
    expectSound(*run);
}

// From 30 to 100 000 degrees per frame: above 360 every step is more than a whole turn, and the
// angle must still come back into one turn, in every frame.
TEST(SpeedExtremes, DfiOfAHundredThousandAtOneFramePerSecond) {
    auto run = runKeys(START + repeat("+", 99970), 99970 + 200, {}, 0.0);
    EXPECT_EQ(run->s->fps, 1);
    EXPECT_EQ(run->s->dfi, 100000);
    EXPECT_TRUE(textStandsAt(*run->d, drawnPage(*run), 4, 1, " dfi= 100000 grad/sec"));
    expectSound(*run);
}

TEST(ProfileExtremes, SwitchedInEveryFrame) {
    double profileBefore = 0;
    std::string flips;
    const long frames = 2000;
    auto run = std::make_unique<KeyRun>();
    {
        std::map<long, std::function<void(const KeyRun&)>> checks;
        for (long frame = 1; frame <= frames; ++frame)
            checks[frame] = [&, frame](const KeyRun& r) {
                // "5" switches the profile for the next frame's search, and back the frame after.
                if (r.s->profile == profileBefore && flips.empty()) flips = "no switch in frame " + std::to_string(frame);
                profileBefore = r.s->profile;
            };
        run = runKeys(START + repeat("5", frames), frames, checks);
    }
    EXPECT_EQ(flips, "");
    EXPECT_EQ(run->s->profile, 0);  // an even number of switches
    expectSound(*run);
}

}  // namespace
