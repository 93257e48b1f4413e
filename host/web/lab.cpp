#include "host/web/lab.h"

#include <emscripten.h>

#include <cmath>
#include <limits>

#include "report/csv.h"
#include "report/error_summary.h"

namespace {

bool sameParameters(const CamParameters& a, const CamParameters& b) {
    return a.M == b.M && a.N == b.N && a.AlphaP == b.AlphaP && a.BettaP == b.BettaP && a.AlphaC == b.AlphaC &&
           a.BettaC == b.BettaC && a.trochoid == b.trochoid && a.piValue == b.piValue && a.dfi == b.dfi;
}

// Degree d of the history tables holds the frames from Fi = d / DEG_PER_RAD on: the exact value
// there is where each degree's curve starts.
void computeCurves(LabRecord& lab, const CamParameters& p) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (int d = 0; d < CURVE_DEGREES; ++d) {
        const ExactMotion m = exactMotion(p, static_cast<long double>(d) / DEG_PER_RAD);
        const long double values[CURVE_COUNT] = {m.Xkt, m.Ykt, m.Xktt, m.Yktt};
        for (int q = 0; q < CURVE_COUNT; ++q) lab.curves[q][d] = m.defined ? static_cast<double>(values[q]) : none;
    }
    lab.curvesFor = p;
    ++lab.curvesVersion;
}

}  // namespace

void startLab(LabRecord& lab, const SimState& s) {
    startComparison(lab.comparison, s);
    startRecord(lab.turns, 2 * static_cast<long double>(s.piValue), s.Fi);
    computeCurves(lab, camParameters(s));
}

void recordLabFrame(LabRecord& lab, long frame, const SimState& s) {
    recordFrame(lab.turns, frame, s.Fi, compareFrame(lab.comparison, frame, s));
    endComparedFrame(lab.comparison, s);
    const CamParameters now = camParameters(s);
    if (!sameParameters(now, lab.curvesFor)) computeCurves(lab, now);
}

// The exact curves, CURVE_COUNT rows of CURVE_DEGREES values; the page redraws them when
// camsim_curves_version changes.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_exact_curves(const LabRecord* lab) { return lab->curves[0]; }
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_curves_version(const LabRecord* lab) { return lab->curvesVersion; }

// One history table of the program, in the order of the curves.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_history_table(const SimState* s, int quantity) {
    const double* const tables[CURVE_COUNT] = {s->histXkt, s->histYkt, s->histXktt, s->histYktt};
    return quantity >= 0 && quantity < CURVE_COUNT ? tables[quantity] : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int camsim_graph_mode(const SimState* s) { return s->graphMode != 0 ? 1 : 0; }

// The reports that camsim-replay writes, as the run stands: 0 the history tables (--history),
// 1 the exact table of the last whole turn, 2 the error summary (--summary). The text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_report(LabRecord* lab, const SimState* s, int kind) {
    switch (kind) {
    case 0: lab->text = historyTable(*s); break;
    case 1: lab->text = lastTurnExactTable(lab->turns); break;
    case 2: lab->text = turnErrorsText(lastTurnErrors(lab->turns)); break;
    default: lab->text.clear();
    }
    return lab->text.c_str();
}
