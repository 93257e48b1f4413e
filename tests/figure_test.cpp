// The figure of --plot states as values what a reader takes from it: the title names the profile
// that ran, and each panel's axis spans its curves so that they fill it: a smooth curve whole
// with a little room, a curve with spikes (the trochoid's corners) by its bulk, not squashed
// flat by the spikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "messages/messages.h"
#include "report/exact_comparison.h"
#include "report/turn_record.h"
#include "tools/replay/plot.h"

namespace {

struct LastTurn {
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    TurnRecord record;
};

// 1500 frames of the simulation with the profile, recorded as camsim-replay records them. The
// ellipse is elongated and off the pole (at the start values it is a circle about the pole and
// does not move the rocker).
LastTurn lastTurn(double profile) {
    LastTurn turn;
    auto d = std::make_unique<Display>();
    SimState& s = *turn.s;
    HostContext host;
    host.script = parseKeyScript("x 1").keys;
    ExactComparison comparison;
    runHeadless(*d, s, host, 1500, [&](long frame) {
        recordFrame(turn.record, frame, s.Fi, compareFrame(comparison, frame, s));
        endComparedFrame(comparison, s);
    }, [&] {
        s.profile = profile;
        if (profile == 0) {
            s.M = 3, s.N = 1.5, s.AlphaP = 1.5, s.BettaP = 1;
        }
        startComparison(comparison, s);
        startRecord(turn.record, 2 * static_cast<long double>(s.piValue), s.Fi);
    });
    return turn;
}

// A panel's values over the turn, estimated and exact (or the exact ones alone), sorted.
std::vector<double> panelValues(const TurnRecord& record, int x, int y, bool exactOnly = false) {
    std::vector<double> values;
    for (const RecordedFrame& f : record.frames)
        for (const int q : {x, y}) {
            if (f.values.sample && !exactOnly) values.push_back(static_cast<double>(f.values.program[q]));
            if (f.values.exact) values.push_back(static_cast<double>(f.values.exactValue[q]));
        }
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }), values.end());
    std::sort(values.begin(), values.end());
    return values;
}

TEST(Figure, TitleNamesTheProfileThatRan) {
    for (const auto& [profile, name, other] : {std::tuple{0.0, "ellipse", "trochoid"}, {1.0, "trochoid", "ellipse"}}) {
        const LastTurn turn = lastTurn(profile);
        const std::string title = figureValues(turn.record, *turn.s).title;
        EXPECT_EQ(title.rfind(std::string(translate(name)) + ":", 0), 0u) << name << ": " << title;
        EXPECT_EQ(title.find(translate(other)), std::string::npos) << name << ": " << title;
    }
}

// Each panel's axis holds the middle half of its values and spans no more than seven times it
// (the curve fills a seventh of the panel at least), and reaches no further than a twentieth of
// all the values' span beyond the lowest and the highest. The ellipse's exact curves, smooth, fit
// whole; the trochoid's spikes at its corners lie beyond the axis.
TEST(Figure, AxesSpanTheCurves) {
    const struct {
        const char* panel;
        int x, y;
    } panels[] = {{"velocities", 2, 3}, {"accelerations", 4, 5}};
    for (const double profile : {0.0, 1.0}) {
        const LastTurn turn = lastTurn(profile);
        ASSERT_TRUE(wholeTurn(turn.record));
        const FigureValues figure = figureValues(turn.record, *turn.s);
        for (int p = 0; p < 2; ++p) {
            const std::string name = std::string(profile != 0 ? "trochoid, " : "ellipse, ") + panels[p].panel;
            const std::vector<double> v = panelValues(turn.record, panels[p].x, panels[p].y);
            ASSERT_GT(v.size(), 100u) << name;
            const double low = figure.ranges[p].low, high = figure.ranges[p].high;
            const double q1 = v[v.size() / 4], q3 = v[v.size() * 3 / 4], span = v.back() - v.front();
            EXPECT_LT(low, q1) << name << ": the bottom edge";
            EXPECT_GT(high, q3) << name << ": the top edge";
            EXPECT_LE(high - low, 7 * (q3 - q1) * (1 + 1e-9)) << name << ": the axis from " << low << " to " << high
                                                                << " squashes the middle half, " << q1 << " to " << q3;
            EXPECT_GE(low, v.front() - span / 20 * (1 + 1e-9)) << name << ": the bottom edge below the lowest value";
            EXPECT_LE(high, v.back() + span / 20 * (1 + 1e-9)) << name << ": the top edge above the highest value";
            if (profile == 0) {
                const std::vector<double> exact = panelValues(turn.record, panels[p].x, panels[p].y, true);
                ASSERT_FALSE(exact.empty()) << name;
                EXPECT_LE(low, exact.front()) << name << ": the lowest exact value lies below the axis";
                EXPECT_GE(high, exact.back()) << name << ": the highest exact value lies above the axis";
            } else {
                EXPECT_TRUE(high < v.back() || low > v.front())
                    << name << ": the axis from " << low << " to " << high << " holds even the corners' spikes, "
                    << v.front() << " to " << v.back();
            }
        }
    }
}

}  // namespace
