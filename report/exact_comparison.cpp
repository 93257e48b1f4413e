/*
 * Sets the program's estimates for a frame beside the exact values at the same angle and turns
 * them into CSV text with their errors. An ExactComparison carries the state from frame to frame:
 * startComparison takes the first parameters, compareFrame works a frame out from the parameters
 * taken earlier, and endComparedFrame takes those for the next one. The header and row functions
 * keep no state; they fill strings, which writeText sends to a file.
 */
#include "report/exact_comparison.h"

#include "core/floor.h"
#include "report/shortest_number.h"

const char* const QUANTITY_NAMES[QUANTITY_COUNT] = {"Xk", "Yk", "Xkt", "Ykt", "Xktt", "Yktt"};

namespace {

bool sameCam(const CamParameters& a, const CamParameters& b) {
    for (const CamParameterField& f : CAM_PARAMETER_FIELDS)
        if (a.*f.parameter != b.*f.parameter) return false;
    return true;
}

void appendNumber(std::string& line, double value) {
    char digits[SHORTEST_NUMBER_CAPACITY];
    line.append(digits, shortestNumber(value, digits));
}

}  // namespace

void startComparison(ExactComparison& c, const SimState& s) {
    c.searched = camParameters(s);
    c.sampleCount = s.sampleCount;
}

const FrameComparison& compareFrame(ExactComparison& c, long frame, const SimState& s) {
    // A second output asking for the same frame gets the stored result. Working it out again would
    // measure the turn from this frame's own angle, as lastFi is overwritten below, and could lose
    // a jump.
    if (c.comparedFrame == frame) return c.compared;
    FrameComparison& f = c.compared;
    f.sample = s.sampleCount != c.sampleCount;
    const long double program[QUANTITY_COUNT] = {s.Xk, s.Yk, s.Xkt, s.Ykt, s.Xktt, s.Yktt};
    const ExactMotion m = exactMotion(c.searched, s.Fi);
    const long double exact[QUANTITY_COUNT] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
    f.exact = m.defined;
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        f.program[q] = program[q];
        f.exactValue[q] = exact[q];
    }
    // The cam turns forwards, and the angle wraps by the program's whole turn.
    long double turned = static_cast<long double>(s.Fi) - c.lastFi;
    // With piValue near 3.1416, going from 6.2 to 0.1 gives -6.1, and adding one turn makes it
    // about 0.183.
    if (turned < 0) turned += 2 * static_cast<long double>(s.piValue);
    // A frame without an exact value clears lastExact, so neither it nor the next frame counts as
    // a jump. Nor does a frame whose parameters differ from those of the frame compared before.
    f.jumped = m.defined && c.lastExact && sameCam(c.lastSearched, c.searched) &&
               !contactCarriedOn(c.searched, c.lastFi, c.lastT, turned, m.t);
    c.lastExact = m.defined;
    c.lastSearched = c.searched;
    c.lastFi = s.Fi;
    c.lastT = m.t;
    c.comparedFrame = frame;
    return f;
}

void endComparedFrame(ExactComparison& c, const SimState& s) {
    // Has to follow compareFrame: taken earlier, the new sampleCount would hide this frame's
    // sample.
    c.searched = camParameters(s);
    c.sampleCount = s.sampleCount;
}

// The product is formed in extended precision, as the data window forms it.
int wholeDegrees(double Fi) {
    return static_cast<int>(floorOf(static_cast<long double>(DEG_PER_RAD) * Fi));
}

void appendExactHeader(std::string& text) {
    text += "frame,Fi,Fi_degrees";
    for (const char* name : QUANTITY_NAMES) {
        const std::string q = name;
        text += "," + q + "," + q + "_exact," + q + "_error";
    }
    text += ",sample\n";
}

// The program's value, the exact one and the program's less the exact; the last two empty
// where no exact value exists.
void appendExactRow(std::string& text, long frame, double Fi, const FrameComparison& f) {
    text += std::to_string(frame) + ",";
    appendNumber(text, Fi);
    text += "," + std::to_string(wholeDegrees(Fi));
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        text += ",";
        appendNumber(text, static_cast<double>(f.program[q]));
        text += ",";
        if (!f.exact) {
            // The empty fields keep the row at the header's 22 columns: 3 for the frame and angle,
            // 3 for each of the 6 quantities and the sample flag.
            text += ",";
            continue;
        }
        appendNumber(text, static_cast<double>(f.exactValue[q]));
        text += ",";
        appendNumber(text, static_cast<double>(f.program[q] - f.exactValue[q]));
    }
    text += f.sample ? ",1\n" : ",0\n";
}

bool writeText(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool writeExactHeader(std::FILE* file) {
    std::string text;
    appendExactHeader(text);
    return writeText(file, text);
}

bool writeExactRow(std::FILE* file, long frame, double Fi, const FrameComparison& f) {
    std::string text;
    appendExactRow(text, frame, Fi, f);
    return writeText(file, text);
}
