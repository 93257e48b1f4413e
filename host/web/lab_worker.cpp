// The page's exact-motion worker: the program's frames beside the exact motion, kept as
// camsim-replay keeps them, and the exact curves of the current parameters by whole degree. The
// exact motion costs milliseconds a frame in WebAssembly, so it runs beside the program, in a
// worker of its own, on the values that the program hands over after each frame.
#include <emscripten.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "messages/messages.h"
#include "core/exact_kinematics.h"
#include "host/web/lab_frame.h"
#include "report/error_summary.h"
#include "report/exact_comparison.h"
#include "report/turn_record.h"

// The page's text of a message for the report being written, or null (camsim_library.js).
extern "C" const char* camsim_translate(const char* english);

namespace {

constexpr int CURVE_DEGREES = 360;
// The panel's quantities in the order of the curves: Xkt, Ykt, Xktt, Yktt.
constexpr int CURVE_COUNT = 4;

struct LabRecord {
    SimState s;  // the program's values of the last frame handed over
    double given[LAB_FIELD_COUNT] = {};
    ExactComparison comparison;
    TurnRecord turns;
    CamParameters curvesFor;
    int curvesVersion = 0;  // counts the computations of `curves`
    double curves[CURVE_COUNT][CURVE_DEGREES] = {};  // NaN where no exact value exists
    std::string text;       // the last report handed to the page
};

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

// A record for one start of the program, and where the page writes each frame's values.
extern "C" EMSCRIPTEN_KEEPALIVE LabRecord* camsim_lab_new() {
    setMessageLookup(camsim_translate);
    return std::make_unique<LabRecord>().release();
}
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_delete(LabRecord* lab) { delete lab; }
extern "C" EMSCRIPTEN_KEEPALIVE double* camsim_lab_given(LabRecord* lab) { return lab->given; }

// The values given are those after the start values, before the title: the first frame's
// parameters and their curves.
// Returns the curves' version.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_start(LabRecord* lab) {
    unpackLabFrame(lab->given, lab->s);
    startComparison(lab->comparison, lab->s);
    startRecord(lab->turns, 2 * static_cast<long double>(lab->s.piValue), lab->s.Fi);
    computeCurves(*lab, camParameters(lab->s));
    return lab->curvesVersion;
}

// The values given are those after frame `frame`; the curves are computed again when a parameter
// changed. Returns the curves' version.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_frame(LabRecord* lab, int frame) {
    unpackLabFrame(lab->given, lab->s);
    recordFrame(lab->turns, frame, lab->s.Fi, compareFrame(lab->comparison, frame, lab->s));
    endComparedFrame(lab->comparison, lab->s);
    const CamParameters now = camParameters(lab->s);
    if (!sameParameters(now, lab->curvesFor)) computeCurves(*lab, now);
    return lab->curvesVersion;
}

// The exact curves, CURVE_COUNT rows of CURVE_DEGREES values.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_lab_curves(const LabRecord* lab) { return lab->curves[0]; }

// The reports of the last whole turn that camsim-replay writes: 1 the exact table, 2 the error
// summary (--summary). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_lab_report(LabRecord* lab, int kind) {
    lab->text = kind == 1 ? lastTurnExactTable(lab->turns) : turnErrorsText(lastTurnErrors(lab->turns));
    return lab->text.c_str();
}
