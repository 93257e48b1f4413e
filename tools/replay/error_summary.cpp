/*
 * Gathers errors during a run and boils them down at its end. startSummary comes first; then
 * noteAngle adds up the turning frame by frame, and addSample stamps each sample with the sum so
 * far, so a frame's noteAngle must precede its addSample. lastTurnErrors looks back one turn from
 * the final sum, and writeTurnErrors prints what it found.
 */
#include "tools/replay/error_summary.h"

#include <cmath>

const char* const QUANTITY_NAMES[QUANTITY_COUNT] = {"Xk", "Yk", "Xkt", "Ykt", "Xktt", "Yktt"};

void startSummary(ErrorSummary& summary, long double turn, long double Fi) {
    summary = ErrorSummary{};
    summary.turn = turn;
    summary.lastFi = Fi;
}

void noteAngle(ErrorSummary& summary, long double Fi) {
    long double step = Fi - summary.lastFi;
    // A fall in the angle means it wrapped: with a turn of 6.28, going from 6.20 to 0.10 gives
    // -6.10, then 0.18.
    if (step < 0) step += summary.turn;
    summary.angle += step;
    summary.lastFi = Fi;
}

void addSample(ErrorSummary& summary, long frame, const long double* program, const long double* exact) {
    ErrorSample sample;
    sample.frame = frame;
    sample.angle = summary.angle;
    sample.exact = exact != nullptr;
    // Without exact values the loop does not run and the errors stay zero; the exact flag keeps
    // those zeros out of the mean.
    for (int q = 0; exact != nullptr && q < QUANTITY_COUNT; ++q) sample.error[q] = std::fabs(program[q] - exact[q]);
    summary.samples.push_back(sample);
}

TurnErrors lastTurnErrors(const ErrorSummary& summary) {
    TurnErrors errors;
    errors.whole = summary.angle >= summary.turn;
    if (!errors.whole) return errors;
    const long double from = summary.angle - summary.turn;
    for (const ErrorSample& sample : summary.samples) {
        // The start is left out and the end kept, so two samples exactly a turn apart do not both
        // count: with a turn of 6 and a sum of 15, a sample at 9 is skipped.
        if (sample.angle <= from) continue;
        if (errors.samples + errors.withoutExact == 0) errors.firstFrame = sample.frame;
        errors.lastFrame = sample.frame;
        if (!sample.exact) {
            ++errors.withoutExact;
            continue;
        }
        ++errors.samples;
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            errors.maxError[q] = std::fmax(errors.maxError[q], sample.error[q]);
            // Holds a sum until the division after the loop.
            errors.meanError[q] += sample.error[q];
        }
    }
    for (int q = 0; q < QUANTITY_COUNT && errors.samples > 0; ++q) errors.meanError[q] /= errors.samples;
    return errors;
}

void writeTurnErrors(std::FILE* file, const TurnErrors& errors) {
    if (!errors.whole) {
        std::fputs("error summary: the run ended before the cam had made a whole turn\n", file);
        return;
    }
    std::fprintf(file, "error summary: last whole turn, frames %ld to %ld, %d samples", errors.firstFrame,
                 errors.lastFrame, errors.samples);
    if (errors.withoutExact > 0) std::fprintf(file, " (%d more without exact values)", errors.withoutExact);
    std::fputs("\nquantity   max |error|  mean |error|\n", file);
    if (errors.samples == 0) return;
    for (int q = 0; q < QUANTITY_COUNT; ++q)
        std::fprintf(file, "%-8s %12.4Le %12.4Le\n", QUANTITY_NAMES[q], errors.maxError[q], errors.meanError[q]);
}
