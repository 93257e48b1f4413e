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
#include <vector>

#include "messages/messages.h"
#include "core/exact_kinematics.h"
#include "host/web/lab_frame.h"
#include "report/error_summary.h"
#include "report/exact_comparison.h"
#include "report/figure_range.h"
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
    {"atJumps", [](const TurnErrors& e) { return static_cast<double>(e.atJumps); }},
    {"lastStartUpFrame", [](const TurnErrors& e) { return static_cast<double>(e.lastStartUpFrame); }},
    {"startUpOver", [](const TurnErrors& e) { return e.startUpOver ? 1.0 : 0.0; }},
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
    // 1 where the contact has jumped from one point of the profile to another since the degree
    // before (the last before the first), else 0; its values are left out there.
    double jumps[CURVE_DEGREES] = {};
    ExactMotion motion[CURVE_DEGREES];
};

// The values of the panel's figure and the value axis they are drawn on, by the rule of
// camsim-replay's figure.
struct LabFigure {
    std::vector<double> values;
    FigureRange range{};
    FigureTicks ticks;
};

// Degree d of the history tables holds the frames from Fi = d / DEG_PER_RAD on: the exact value
// there is where each degree's curve starts.
void computeCurves(LabCurves& lab, int from, int to) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (int d = from; d < to; ++d) {
        const ExactMotion m = lab.motion[d] = exactMotion(lab.p, static_cast<long double>(d) / DEG_PER_RAD);
        const long double values[CURVE_COUNT] = {m.Xkt, m.Ykt, m.Xktt, m.Yktt};
        for (int q = 0; q < CURVE_COUNT; ++q) lab.curves[q][d] = m.defined ? static_cast<double>(values[q]) : none;
    }
    // Each degree's contact beside the one before, once both are there; degree 0 beside the last.
    const auto compare = [&lab](int at, int before) {
        const ExactMotion &a = lab.motion[before], &b = lab.motion[at];
        long double turned = (at - before) / static_cast<long double>(DEG_PER_RAD);
        if (turned < 0) turned += 2 * std::acos(-1.0L);
        const bool jumped = a.defined && b.defined && !contactCarriedOn(lab.p, before / DEG_PER_RAD, a.t, turned, b.t);
        lab.jumps[at] = jumped ? 1 : 0;
        if (jumped)
            for (double* curve : lab.curves) curve[at] = none;
    };
    for (int d = std::max(from, 1); d < to; ++d) compare(d, d - 1);
    if (to == CURVE_DEGREES) compare(0, CURVE_DEGREES - 1);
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

// The exact curves, CURVE_COUNT rows of CURVE_DEGREES values, and where the contact jumps.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_lab_curves(const LabCurves* lab) { return lab->curves[0]; }
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_lab_curves_jumps(const LabCurves* lab) { return lab->jumps; }

// A figure's values: room for `count` of them, which the page writes (NaN where none is drawn);
// then the axis they are drawn on. Its range and ticks stay valid until the next values.
extern "C" EMSCRIPTEN_KEEPALIVE LabFigure* camsim_lab_figure_new() { return std::make_unique<LabFigure>().release(); }
extern "C" EMSCRIPTEN_KEEPALIVE double* camsim_lab_figure_values(LabFigure* figure, int count) {
    figure->values.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    return figure->values.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_lab_figure_axis(LabFigure* figure) {
    figure->range = figureRange(figure->values);
    figure->ticks = figureTicks(figure->range);
}
extern "C" EMSCRIPTEN_KEEPALIVE double camsim_lab_figure_low(const LabFigure* figure) { return figure->range.low; }
extern "C" EMSCRIPTEN_KEEPALIVE double camsim_lab_figure_high(const LabFigure* figure) { return figure->range.high; }
extern "C" EMSCRIPTEN_KEEPALIVE double camsim_lab_figure_step(const LabFigure* figure) { return figure->ticks.step; }
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_figure_tick_count(const LabFigure* figure) { return figure->ticks.count; }
extern "C" EMSCRIPTEN_KEEPALIVE double camsim_lab_figure_tick(const LabFigure* figure, int k) {
    return k >= 0 && k < figure->ticks.count ? figure->ticks.value[k] : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curve_degrees() { return CURVE_DEGREES; }
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curves_size() { return CURVE_COUNT * CURVE_DEGREES; }
