/*
 * Works out, for each variant of start values, the largest or smallest value asked for by each
 * question, once from the exact motion and at each rate in KEY_RATES from a headless replay of the
 * program, and sets both side by side as CSV. variantState builds the start state for both paths,
 * so the exact search and the replays answer for the same cam. answerKey shares the variants among
 * threads and fills the rows; keyCsv then turns them into text. QUESTIONS fixes the order of the
 * answers throughout.
 */
#include "tools/classset/answer_key.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "app/start_values.h"
#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"
#include "report/peaks.h"
#include "report/shortest_number.h"

namespace {

// The coarse scan covers one turn, a degree a step.
constexpr int SCAN_STEPS = 360;
// Each step keeps about 0.618 of the bracket, so 40 steps shrink its two degrees to about 1e-8 of
// a degree.
constexpr int GOLDEN_STEPS = 40;

// The order here is the numbering of the quantities and must match the program array in
// replayEstimates, or exact and estimated values of different quantities would be compared.
long double quantityOf(const ExactMotion& m, int quantity) {
    const long double values[QUANTITY_COUNT] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
    return values[quantity];
}

// The quantity at Fi, turned so that the search looks for a largest value; false where the
// exact motion has none.
bool valueAt(const CamParameters& p, int quantity, bool lowest, long double Fi, long double& value) {
    const ExactMotion m = exactMotion(p, Fi);
    if (!m.defined) return false;
    value = lowest ? -quantityOf(m, quantity) : quantityOf(m, quantity);
    return true;
}

// Frames of a replay: the 20 of the frame-rate calibration, two seconds to settle, then a turn
// and a little more, so that the last whole turn is one of steady frames.
long replayFrames(double dfi, int fps) {
    // With dfi 100 at 25 frames a second a turn is 90 frames, so this gives 20 + 50 + 95 = 165.
    return 20 + 2L * fps + static_cast<long>(std::ceil(fps * 360.0 / dfi * 1.05));
}

void appendNumber(std::string& line, long double value) {
    char digits[SHORTEST_NUMBER_CAPACITY];
    line.append(digits, shortestNumber(static_cast<double>(value), digits));
}

// A field as CSV writes one: quoted, its quotes doubled, where it holds a comma or a quote.
void appendField(std::string& line, const std::string& field) {
    if (field.find_first_of(",\"") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
}

// The comma goes in even when nothing was found, so an empty cell keeps the later columns in
// place.
void appendExtreme(std::string& line, const Extreme& e, bool withDegree) {
    line += ",";
    if (e.found) appendNumber(line, e.value);
    if (!withDegree) return;
    line += ",";
    if (e.found) line += std::to_string(e.degree);
}

}  // namespace

// initState goes first, so that the variant's own values replace the defaults and are not
// overwritten by them.
SimState variantState(const Variant& v) {
    SimState s;
    initState(s);
    s.profile = v.trochoid ? 1 : 0;
    for (const auto& [field, value] : v.values) applyStartValue(s, StartValue{field, value});
    return s;
}

// Scans the turn for the best whole-degree sample, then refines around it. The strict comparison
// keeps the first of equal samples; if no angle has a value, the result stays not found.
Extreme exactExtreme(const CamParameters& p, int quantity, bool lowest) {
    const long double turn = 2 * p.piValue, step = turn / SCAN_STEPS;
    Extreme e;
    long double bestFi = 0, best = 0;
    for (int i = 0; i < SCAN_STEPS; ++i) {
        long double value;
        const long double Fi = i * step;
        if (valueAt(p, quantity, lowest, Fi, value) && (!e.found || value > best)) {
            e.found = true;
            best = value;
            bestFi = Fi;
        }
    }
    if (!e.found) return e;
    // Golden section within a step either side; points without a value count as lower.
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    // A best sample at 0 makes the bracket start below zero, at -1 degree; the angle is brought
    // back into the turn at the end.
    long double a = bestFi - step, b = bestFi + step;
    const auto at = [&](long double Fi) {
        long double value;
        return valueAt(p, quantity, lowest, Fi, value) ? value : -INFINITY;
    };
    long double c = b - ratio * (b - a), d = a + ratio * (b - a), fc = at(c), fd = at(d);
    for (int i = 0; i < GOLDEN_STEPS; ++i) {
        // The ratio's square equals one minus the ratio, so the inner point that survives already
        // stands where the next step needs it, and only one new value is computed per step.
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = at(d);
        }
    }
    const long double Fi = fc > fd ? c : d, found = std::max(fc, fd);
    // The refined point counts only if it beats the scan, so a bracket with undefined stretches or
    // several peaks can't worsen the answer.
    if (found > best) {
        best = found;
        bestFi = Fi;
    }
    if (bestFi < 0) bestFi += turn;
    if (bestFi >= turn) bestFi -= turn;
    // Undoes the sign change valueAt made for a lowest value.
    e.value = lowest ? -best : best;
    e.degree = wholeDegrees(static_cast<double>(bestFi));
    return e;
}

// Plays the keys "x 1", through the title and the menu into the simulation, and reads the answers
// from the peaks of the last turn recorded.
void replayEstimates(const Variant& v, int fps, Extreme (&answers)[QUESTION_COUNT]) {
    Display d;
    SimState s;
    HostContext host;
    host.script = parseKeyScript("x 1").keys;
    host.pollTime = 1.0 / fps;
    TurnRecord record;
    double sampleCount = 0;
    // The variant's state goes in through this hook, and the record and the sample count start
    // from it, before the first frame is compared.
    const auto afterInit = [&] {
        const SimState start = variantState(v);
        s = start;
        startRecord(record, 2 * static_cast<long double>(s.piValue), s.Fi);
        sampleCount = s.sampleCount;
    };
    const auto afterFrame = [&](long frame) {
        FrameComparison f;
        // A frame is a sample only if the count moved since the frame before, hence the update of
        // sampleCount at the end of the hook.
        f.sample = s.sampleCount != sampleCount;
        const long double program[QUANTITY_COUNT] = {s.Xk, s.Yk, s.Xkt, s.Ykt, s.Xktt, s.Yktt};
        for (int q = 0; q < QUANTITY_COUNT; ++q) f.program[q] = program[q];
        recordFrame(record, frame, s.Fi, f);
        sampleCount = s.sampleCount;
    };
    runHeadless(d, s, host, replayFrames(variantState(v).dfi, fps), afterFrame, afterInit);
    const TurnPeaks peaks = lastTurnPeaks(record);
    for (int a = 0; a < QUESTION_COUNT; ++a) {
        const QuantityPeaks& q = peaks.quantity[QUESTIONS[a].quantity];
        const Peak& p = QUESTIONS[a].lowest ? q.estimatedMin : q.estimatedMax;
        answers[a] = {p.found, p.value, p.degree};
    }
}

// Rows come back in the order of the variants, whichever thread computed them.
std::vector<KeyRow> answerKey(const std::vector<Variant>& variants, unsigned threads) {
    std::vector<KeyRow> rows(variants.size());
    // Each index is handed out once, and rows has its full size beforehand, so the threads write
    // to separate rows without a lock.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < variants.size(); i = next++) {
            KeyRow& row = rows[i];
            row.variant = variants[i];
            const CamParameters p = camParameters(variantState(variants[i]));
            for (int a = 0; a < QUESTION_COUNT; ++a) row.exact[a] = exactExtreme(p, QUESTIONS[a].quantity, QUESTIONS[a].lowest);
            for (int r = 0; r < KEY_RATE_COUNT; ++r) replayEstimates(variants[i], KEY_RATES[r], row.estimated[r]);
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too: 8 threads for 3 variants start only 2 more, and 0 or 1 starts
    // none.
    for (unsigned t = 1; t < threads && t < variants.size(); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return rows;
}

// The value headings come from the first row, so every variant must list the same fields in the
// same order; addresses needs an entry for each row.
std::string keyCsv(const std::vector<KeyRow>& rows, const std::vector<std::string>& addresses) {
    std::string text = "variant,profile";
    const std::vector<std::pair<double SimState::*, double>>& first =
        rows.empty() ? std::vector<std::pair<double SimState::*, double>>{} : rows.front().variant.values;
    for (const auto& [field, value] : first) text += std::string(",") + fieldName(field);
    text += ",address";
    for (const Question& q : QUESTIONS) {
        const std::string name = q.column;
        text += "," + name + "_exact," + name + "_exact_degree," + name + "_estimated," + name + "_error";
        // The first rate has the plain "_estimated" column and the only error column; the others
        // carry their rate in the name. The rows below must append their cells in this same order.
        for (int r = 1; r < KEY_RATE_COUNT; ++r) text += "," + name + "_estimated_" + std::to_string(KEY_RATES[r]) + "fps";
    }
    text += "\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KeyRow& row = rows[i];
        text += std::to_string(row.variant.number) + (row.variant.trochoid ? ",trochoid" : ",ellipse");
        for (const auto& [field, value] : row.variant.values) {
            text += ",";
            appendNumber(text, value);
        }
        text += ",";
        appendField(text, addresses[i]);
        for (int a = 0; a < QUESTION_COUNT; ++a) {
            appendExtreme(text, row.exact[a], true);
            appendExtreme(text, row.estimated[0][a], false);
            text += ",";
            // The error is estimated minus exact, and its cell stays empty unless both exist.
            if (row.exact[a].found && row.estimated[0][a].found)
                appendNumber(text, row.estimated[0][a].value - row.exact[a].value);
            for (int r = 1; r < KEY_RATE_COUNT; ++r) appendExtreme(text, row.estimated[r][a], false);
        }
        text += "\n";
    }
    return text;
}
