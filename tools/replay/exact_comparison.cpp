/*
 * Sets the program's values beside the exact ones for each frame and writes both as CSV. The exact
 * motion is worked out from the cam parameters kept before the frame and the angle after it, so
 * the order is startComparison once, then compareFrame and endComparedFrame for each frame.
 */
#include "tools/replay/exact_comparison.h"

#include <charconv>
#include <string>

namespace {

void appendNumber(std::string& line, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

bool writeLine(std::FILE* file, const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

}  // namespace

void startComparison(ExactComparison& c, const SimState& s) {
    c.searched = camParameters(s);
    c.sampleCount = s.sampleCount;
}

const FrameComparison& compareFrame(ExactComparison& c, long frame, const SimState& s) {
    // A repeated call for the same frame gets the stored result, even if endComparedFrame has run
    // since. The reference points into c, and the next frame overwrites it.
    if (c.comparedFrame == frame) return c.compared;
    FrameComparison& f = c.compared;
    // Any change of the count since the last frame marks a sample.
    f.sample = s.sampleCount != c.sampleCount;
    const long double program[QUANTITY_COUNT] = {s.Xk, s.Yk, s.Xkt, s.Ykt, s.Xktt, s.Yktt};
    const ExactMotion m = exactMotion(c.searched, s.Fi);
    // Both arrays follow the order of QUANTITY_NAMES, which labels the columns.
    const long double exact[QUANTITY_COUNT] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
    f.exact = m.defined;
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        f.program[q] = program[q];
        f.exactValue[q] = exact[q];
    }
    c.comparedFrame = frame;
    return f;
}

void endComparedFrame(ExactComparison& c, const SimState& s) {
    c.searched = camParameters(s);
    c.sampleCount = s.sampleCount;
}

bool writeExactHeader(std::FILE* file) {
    std::string line = "frame,Fi";
    for (const char* name : QUANTITY_NAMES) {
        const std::string q = name;
        line += "," + q + "," + q + "_exact," + q + "_error";
    }
    return writeLine(file, line + ",sample\n");
}

// The program's value, the exact one and the program's less the exact; the last two empty
// where no exact value exists.
bool writeExactRow(std::FILE* file, long frame, double Fi, const FrameComparison& f) {
    std::string line = std::to_string(frame) + ",";
    appendNumber(line, Fi);
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        line += ",";
        appendNumber(line, static_cast<double>(f.program[q]));
        line += ",";
        if (!f.exact) {
            // Two commas in a row keep the columns aligned: 1.5 without an exact value gives 1.5
            // and two empty cells.
            line += ",";
            continue;
        }
        appendNumber(line, static_cast<double>(f.exactValue[q]));
        line += ",";
        // Subtracted in long double and only then narrowed, so that a small difference is not lost
        // to rounding first.
        appendNumber(line, static_cast<double>(f.program[q] - f.exactValue[q]));
    }
    return writeLine(file, line + (f.sample ? ",1\n" : ",0\n"));
}
