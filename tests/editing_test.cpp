// Parameter editing: selection, steps and factors, the two switches, ignored keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/sim_state.h"
#include "display/display.h"
#include "display/keyboard.h"
#include "host/headless/headless_host.h"
#include "sim/editing.h"
#include "tests/screen_fixture.h"

namespace {

// Drives applyKey with one simulated key press at a time and checks which fields of SimState move,
// and by how much. A press goes into the display's key queue and applyKey then takes it from
// there, so the tests use the queue rather than set a key directly. A typical test picks a
// parameter by writing paramIndex, presses plus or minus, and reads the field back. Tests that go
// through several parameters call initState first in each round, because s keeps its changes from
// one round to the next.
struct EditingTest : ScreenFixture {
    void press(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            pushKey(d->screen.keyQueue, key);
            applyKey(*s, *d);
        }
    }
    void press(char c, int times = 1) { press(characterKey(static_cast<std::uint8_t>(c)), times); }
};

// Everything a key may change.
const std::pair<const char*, double SimState::*> EDITABLE[] = {
    {"paramIndex", &SimState::paramIndex}, {"profile", &SimState::profile}, {"graphMode", &SimState::graphMode},
    {"dfi", &SimState::dfi},               {"AlphaP", &SimState::AlphaP},   {"BettaP", &SimState::BettaP},
    {"AlphaC", &SimState::AlphaC},         {"BettaC", &SimState::BettaC},   {"M", &SimState::M},
    {"N", &SimState::N},                   {"A", &SimState::A},             {"B", &SimState::B},
};

// The editable fields of a state against those of another, each by its bits.
::testing::AssertionResult sameEditables(const SimState& s, const SimState& expected) {
    // Comparing bits tells -0.0 from 0.0, which == would not; the first field that differs ends
    // the search and is named.
    for (const auto& [name, field] : EDITABLE)
        if (std::memcmp(&(s.*field), &(expected.*field), sizeof(double)) != 0)
            return ::testing::AssertionFailure() << name << " is " << s.*field << ", not " << expected.*field;
    return ::testing::AssertionSuccess();
}

TEST_F(EditingTest, SpaceVisitsTheNineParametersInTurn) {
    // The first press gives 4, so the start is 3; after 11 the selection wraps to 3, and the tenth
    // press shows the cycle going on.
    for (double expected : {4, 5, 6, 7, 8, 9, 10, 11, 3, 4}) {
        press(' ');
        EXPECT_EQ(s->paramIndex, expected);
    }
    EXPECT_EQ(s->keyPressed, " ");
}

TEST_F(EditingTest, DfiStopsAtOneAndHasNoUpperLimit) {
    // The steps are whole: 29 presses bring the initial 30 down to 1, and 100 presses from there
    // give 101.
    press('-', 29);
    EXPECT_EQ(s->dfi, 1);
    press('-', 5);
    EXPECT_EQ(s->dfi, 1);
    press('+', 100);
    EXPECT_EQ(s->dfi, 101);
}

struct StepCase {
    double paramIndex;
    double SimState::*field;
};

TEST_F(EditingTest, LengthsTakeSinglePrecisionTenthsWithoutBound) {
    // In each pair the lower index selects the Betta or N field and the higher one Alpha or M.
    const StepCase cases[] = {{4, &SimState::BettaP}, {5, &SimState::AlphaP}, {6, &SimState::BettaC},
                              {7, &SimState::AlphaC}, {8, &SimState::N},      {9, &SimState::M}};
    for (const StepCase& c : cases) {
        initState(*s);
        s->paramIndex = c.paramIndex;
        press('-', 20);
        // −2.98·10⁻⁸, not 0: the single-precision tenth does not divide 2.
        EXPECT_EQ((*s).*c.field, -std::ldexp(1.0, -25)) << c.paramIndex;
        // Thirty more steps end near -3, so neither zero nor a negative length stops the key.
        press('-', 30);
        EXPECT_LT((*s).*c.field, -2.9) << c.paramIndex;
        // The selected field alone moved.
        auto expected = std::make_unique<SimState>();
        initState(*expected);
        expected->paramIndex = c.paramIndex;
        (*expected).*c.field = (*s).*c.field;
        EXPECT_TRUE(sameEditables(*s, *expected)) << "parameter " << c.paramIndex;
    }
}

TEST_F(EditingTest, ScalesMultiplyAndDivideBySinglePrecisionElevenTenths) {
    for (double index : {10.0, 11.0}) {
        initState(*s);
        s->paramIndex = index;
        double& scale = index == 10 ? s->B : s->A;
        press('+');
        EXPECT_EQ(scale, 1.100000023841858);
        press('-');
        // Equality is exact here because the factor divided by itself is 1; a decrease that
        // multiplied by 0.9 would fail.
        EXPECT_EQ(scale, 1.0);
        press('-');
        EXPECT_EQ(scale, 1.0 / 1.100000023841858);
        EXPECT_EQ(index == 10 ? s->A : s->B, 1.0);
    }
}

TEST_F(EditingTest, ScalesStayFiniteAndNormalWhateverThePresses) {
    for (double index : {10.0, 11.0}) {
        initState(*s);
        s->paramIndex = index;
        const double& scale = index == 10 ? s->B : s->A;
        // Unchecked, the factor 1.1 would overflow a double after about 7450 presses from 1, so
        // 10000 go well past the limit.
        press('+', 10000);
        EXPECT_TRUE(std::isnormal(scale)) << scale;
        EXPECT_GT(scale, 1e307);
        // The whole normal range takes about 14900 presses, so 20000 reach the lower limit even
        // from the top.
        press('-', 20000);
        EXPECT_TRUE(std::isnormal(scale)) << scale;
        EXPECT_LT(scale, 1e-306);
        // Brought back from the smallest value, the picture grows again.
        const double smallest = scale;
        // A scale that had fallen to zero would stay there, since the key multiplies.
        press('+');
        EXPECT_GT(scale, smallest);
    }
}

TEST_F(EditingTest, FiveAndGToggleTheirSwitches) {
    press('5');
    EXPECT_EQ(s->profile, 1);
    press('5');
    EXPECT_EQ(s->profile, 0);
    press('g');
    EXPECT_EQ(s->graphMode, 1);
    press('g');
    EXPECT_EQ(s->graphMode, 0);
}

TEST_F(EditingTest, OtherKeysChangeNothing) {
    // With a length selected, a key wrongly taken for a step would show up as a change in M.
    s->paramIndex = 9;
    auto before = std::make_unique<SimState>(*s);
    const Key keys[] = {characterKey('G'), characterKey('='), characterKey('m'), characterKey('h'),
                        characterKey('q'), characterKey('M'), scanCodeKey(scan::UP), scanCodeKey(scan::F1)};
    for (const Key& key : keys) {
        press(key);
        EXPECT_EQ(s->keyPressed, std::string(reinterpret_cast<const char*>(key.bytes), key.length));
        EXPECT_TRUE(sameEditables(*s, *before));
    }
    // An empty queue clears keyPressed instead of leaving the last key's bytes in it.
    applyKey(*s, *d);  // no key waiting
    EXPECT_EQ(s->keyPressed, "");
    EXPECT_TRUE(sameEditables(*s, *before));
}

}  // namespace
