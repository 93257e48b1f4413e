/*
 * Sets the simulated motion of each frame against the exact motion at the same angle and passes
 * the results to a CSV table, an error summary and an animated GIF, whichever were asked for.
 * startRecording must come first, since it captures the parameters and sample count that the first
 * recordFrame compares with. Every recordFrame then leaves its own for the next one, and
 * finishRecording closes the GIF before it writes the summary. A failed write sets the failed flag
 * of its file and the run goes on.
 */
#include "tools/replay/exact_recording.h"

#include <charconv>
#include <string>

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same double,
// whatever the locale. That takes at most 24 characters, so 32 always suffice.
void appendNumber(std::string& line, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

void writeLine(AsideFile& file, const std::string& line) {
    // The flag is set and not cleared here, so a later good write cannot hide an earlier failure.
    if (std::fwrite(line.data(), 1, line.size(), file.file) != line.size()) file.failed = true;
}

void writeTableHeader(AsideFile& file) {
    std::string line = "frame,Fi";
    // Three columns for each quantity, in the order in which writeTableRow fills them.
    for (const char* name : QUANTITY_NAMES) {
        const std::string q = name;
        line += "," + q + "," + q + "_exact," + q + "_error";
    }
    writeLine(file, line + ",sample\n");
}

// The program's value, the exact one and the program's less the exact; the last two empty
// where no exact value exists.
void writeTableRow(AsideFile& file, long frame, double Fi, const long double* program, const long double* exact,
                   bool sample) {
    std::string line = std::to_string(frame) + ",";
    appendNumber(line, Fi);
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        line += ",";
        appendNumber(line, static_cast<double>(program[q]));
        line += ",";
        if (exact == nullptr) {
            // With the comma above, this leaves both the exact and the error cell empty, as in
            // "1.5,,", so the later columns stay under their headings.
            line += ",";
            continue;
        }
        appendNumber(line, static_cast<double>(exact[q]));
        line += ",";
        // Subtracted in long double and only then narrowed: narrowing first could round a tiny
        // error away.
        appendNumber(line, static_cast<double>(program[q] - exact[q]));
    }
    writeLine(file, line + (sample ? ",1\n" : ",0\n"));
}

}  // namespace

void startRecording(ExactRecording& r, const SimState& s) {
    r.searched = camParameters(s);
    r.sampleCount = s.sampleCount;
    startSummary(r.errors, 2 * static_cast<long double>(s.piValue), s.Fi);
    if (r.table != nullptr) writeTableHeader(*r.table);
    if (r.gifFile != nullptr && !gifBegin(r.gif, r.gifFile->file, r.gifAspect)) r.gifFile->failed = true;
}

void recordFrame(ExactRecording& r, long frame, const SimState& s, const Display& d, long double seconds) {
    if (r.table != nullptr || r.summary) {
        // A changed count means that this frame took a new sample; only such frames enter the
        // error summary.
        const bool sample = s.sampleCount != r.sampleCount;
        const long double program[QUANTITY_COUNT] = {s.Xk, s.Yk, s.Xkt, s.Ykt, s.Xktt, s.Yktt};
        const ExactMotion m = exactMotion(r.searched, s.Fi);
        const long double values[QUANTITY_COUNT] = {m.Xk, m.Yk, m.Xkt, m.Ykt, m.Xktt, m.Yktt};
        const long double* exact = m.defined ? values : nullptr;
        if (r.table != nullptr) writeTableRow(*r.table, frame, s.Fi, program, exact, sample);
        noteAngle(r.errors, s.Fi);
        if (sample) addSample(r.errors, frame, program, exact);
    }
    // With gifEvery 3, frames 3, 6, 9 and so on are added. It must not be 0.
    if (r.gifFile != nullptr && frame % r.gifEvery == 0 &&
        !gifAddFrame(r.gif, d.pixels[d.screen.shownPage], seconds))
        r.gifFile->failed = true;
    // Must follow the comparison above, which still needs the values that the previous frame left.
    r.searched = camParameters(s);
    r.sampleCount = s.sampleCount;
}

void finishRecording(ExactRecording& r, std::FILE* summaryFile) {
    if (r.gifFile != nullptr && !gifFinish(r.gif)) r.gifFile->failed = true;
    if (r.summary) writeTurnErrors(summaryFile, lastTurnErrors(r.errors));
}
