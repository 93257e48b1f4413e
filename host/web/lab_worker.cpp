// The page's exact-motion workers: the program's frames beside the exact motion, kept as
// camsim-replay keeps them, and the exact curves of a set of parameters by whole degree. The
// exact motion runs beside the program, in workers of its own, on the values that the program
// hands over after its frames.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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

// The error summary's numbers as the worker hands them to the page, each by its name: the counts
// of the turn, then the largest and the mean error of each of QUANTITY_NAMES ("maxError.Xkt").
struct TurnCount {
    const char* name;
    double (*of)(const TurnErrors& e);
};
const TurnCount TURN_COUNTS[] = {
    {"whole", [](const TurnErrors& e) { return e.whole ? 1.0 : 0.0; }},
    {"firstFrame", [](const TurnErrors& e) { return static_cast<double>(e.firstFrame); }},
    {"lastFrame", [](const TurnErrors& e) { return static_cast<double>(e.lastFrame); }},
    {"samples", [](const TurnErrors& e) { return static_cast<double>(e.samples); }},
    {"withoutExact", [](const TurnErrors& e) { return static_cast<double>(e.withoutExact); }},
};
constexpr int TURN_COUNT_COUNT = static_cast<int>(std::size(TURN_COUNTS));
constexpr int ERRORS_SIZE = TURN_COUNT_COUNT + 2 * QUANTITY_COUNT;

struct LabRecord {
    SimState s;  // the program's values of the last frame handed over
    double given[LAB_FIELD_COUNT] = {};
    ExactComparison comparison;
    TurnRecord turns;
    std::string text;  // the last report handed to the page
    double errors[ERRORS_SIZE] = {};
    std::string errorsName;  // the last name of one of them handed to the page
};

// The exact curves of one set of parameters, worked out a share of the degrees at a time so that
// a newer request can take their place between two shares.
struct LabCurves {
    double given[LAB_FIELD_COUNT] = {};
    SimState s;
    CamParameters p;
    double curves[CURVE_COUNT][CURVE_DEGREES] = {};  // NaN where no exact value exists
};

// Degree d of the history tables holds the frames from Fi = d / DEG_PER_RAD on: the exact value
// there is where each degree's curve starts.
void computeCurves(LabCurves& lab, int from, int to) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (int d = from; d < to; ++d) {
        const ExactMotion m = exactMotion(lab.p, static_cast<long double>(d) / DEG_PER_RAD);
        const long double values[CURVE_COUNT] = {m.Xkt, m.Ykt, m.Xktt, m.Yktt};
        for (int q = 0; q < CURVE_COUNT; ++q) lab.curves[q][d] = m.defined ? static_cast<double>(values[q]) : none;
    }
}

}  // namespace

// A record for one start of the program, and where the page writes each frame's values.
extern "C" EMSCRIPTEN_KEEPALIVE LabRecord* camsim_lab_new() {
    setMessageLookup(camsim_translate);
    return std::make_unique<LabRecord>().release();
}
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_delete(LabRecord* lab) { delete lab; }
extern "C" EMSCRIPTEN_KEEPALIVE double* camsim_lab_given(LabRecord* lab) { return lab->given; }

// The values given are those after the start values, before the title, or those after a frame
// from which the record starts again (the page kept no older ones).
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_start(LabRecord* lab) {
    unpackLabFrame(lab->given, lab->s);
    startComparison(lab->comparison, lab->s);
    startRecord(lab->turns, 2 * static_cast<long double>(lab->s.piValue), lab->s.Fi);
}

// The values given are those after frame `frame`.
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_frame(LabRecord* lab, int frame) {
    unpackLabFrame(lab->given, lab->s);
    recordFrame(lab->turns, frame, lab->s.Fi, compareFrame(lab->comparison, frame, lab->s));
    endComparedFrame(lab->comparison, lab->s);
}

// The reports of the last whole turn that camsim-replay writes: 1 the exact table, 2 the error
// summary (--summary). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_lab_report(LabRecord* lab, int kind) {
    lab->text = kind == 1 ? lastTurnExactTable(lab->turns) : turnErrorsText(lastTurnErrors(lab->turns));
    return lab->text.c_str();
}

// The numbers the error summary is made from, named by camsim_lab_errors_name; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_lab_errors(LabRecord* lab) {
    const TurnErrors e = lastTurnErrors(lab->turns);
    double* out = lab->errors;
    for (const TurnCount& count : TURN_COUNTS) *out++ = count.of(e);
    for (const long double* errors : {e.maxError, e.meanError})
        for (int q = 0; q < QUANTITY_COUNT; ++q) *out++ = static_cast<double>(errors[q]);
    return lab->errors;
}

extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_errors_size() { return ERRORS_SIZE; }

// The name of the error summary's number i: a count of the turn, or "maxError.Xkt" and the like.
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_lab_errors_name(LabRecord* lab, int i) {
    if (i < TURN_COUNT_COUNT) return TURN_COUNTS[i].name;
    const int q = i - TURN_COUNT_COUNT;
    lab->errorsName = std::string(q < QUANTITY_COUNT ? "maxError." : "meanError.") + QUANTITY_NAMES[q % QUANTITY_COUNT];
    return lab->errorsName.c_str();
}

// A table for the curves, where the page writes the values whose parameters they are for.
extern "C" EMSCRIPTEN_KEEPALIVE LabCurves* camsim_lab_curves_new() { return std::make_unique<LabCurves>().release(); }
extern "C" EMSCRIPTEN_KEEPALIVE double* camsim_lab_curves_given(LabCurves* lab) { return lab->given; }

// Degrees from … to − 1 (from 0 on) of the curves of the values given; from 0 takes the values in.
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_curves_compute(LabCurves* lab, int from, int to) {
    if (from == 0) {
        unpackLabFrame(lab->given, lab->s);
        lab->p = camParameters(lab->s);
    }
    computeCurves(*lab, from, std::min(to, CURVE_DEGREES));
}

// The exact curves, CURVE_COUNT rows of CURVE_DEGREES values.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_lab_curves(const LabCurves* lab) { return lab->curves[0]; }
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curve_degrees() { return CURVE_DEGREES; }
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curves_size() { return CURVE_COUNT * CURVE_DEGREES; }
