/*
 * Sums up how far the program's values lie from the exact ones over the last whole turn, and words
 * the result for people. lastTurnErrors sorts the record's sampled frames into compared, without
 * exact values and at jumps; turnErrorsText turns those counts and errors into a message and a
 * table. Without a whole turn the counts are not gathered, and the text says only why.
 */
#include "report/error_summary.h"

#include <cmath>

#include "messages/messages.h"

TurnErrors lastTurnErrors(const TurnRecord& record) {
    TurnErrors errors;
    errors.whole = wholeTurn(record);
    errors.lastStartUpFrame = record.lastStartUpFrame;
    // A negative count is not enough: a record with no start-up frame and no recorded frames still
    // gives false.
    errors.startUpOver = record.startUpSamplesLeft < 0 && (record.lastStartUpFrame > 0 || !record.frames.empty());
    if (!errors.whole) return errors;
    for (const RecordedFrame& f : record.frames) {
        if (!f.values.sample) continue;
        // All three counters are zero only at the first sampled frame, so the range also covers
        // frames left out of the errors: with 10 lacking exact values and 11 compared, it starts
        // at 10.
        if (errors.samples + errors.withoutExact + errors.atJumps == 0) errors.firstFrame = f.frame;
        errors.lastFrame = f.frame;
        // Tested before the jump, so a frame that is both counts once, here.
        if (!f.values.exact) {
            ++errors.withoutExact;
            continue;
        }
        if (f.atJump) {
            ++errors.atJumps;
            continue;
        }
        ++errors.samples;
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            const long double error = std::fabs(f.values.program[q] - f.values.exactValue[q]);
            errors.maxError[q] = std::fmax(errors.maxError[q], error);
            // Holds the sum until the division after the loop.
            errors.meanError[q] += error;
        }
    }
    // With no compared frame there is nothing to divide by.
    if (errors.samples > 0)
        for (long double& mean : errors.meanError) mean /= errors.samples;
    return errors;
}

std::string turnErrorsText(const TurnErrors& errors) {
    if (!errors.whole && errors.lastStartUpFrame > 0)
        return formatted(_("error summary: the run ended before the cam had made a whole turn after the start-up "
                           "(frames 1 to %ld, whose estimates go back to the frame rate assumed before it is "
                           "measured)\n"),
                         errors.lastStartUpFrame);
    if (!errors.whole) return _("error summary: the run ended before the cam had made a whole turn\n");
    std::string text = formatted(_("error summary: last whole turn, frames %ld to %ld, %d samples"), errors.firstFrame,
                                 errors.lastFrame, errors.samples);
    if (errors.withoutExact > 0) text += formatted(_(" (%d more without exact values)"), errors.withoutExact);
    if (errors.atJumps > 0)
        text += formatted(_(" (%d more where the contact jumps from one point of the profile to another)"),
                          errors.atJumps);
    // TRANSLATORS: the header of the columns below: the name in 8 characters, then each error in 12
    // after a space; each column's label starts where its numbers do, in columns 12 and 25.
    text += std::string("\n") + _("quantity   max |error|  mean |error|") + "\n";
    // The header then stands without rows.
    if (errors.samples == 0) return text;
    // A value such as 1.2346e-03 has 10 characters, so two blanks pad it to 12: after the name's 8
    // and a space it starts in column 12.
    for (int q = 0; q < QUANTITY_COUNT; ++q)
        text += formatted("%-8s %12.4Le %12.4Le\n", QUANTITY_NAMES[q], errors.maxError[q], errors.meanError[q]);
    return text;
}

bool writeTurnErrors(std::FILE* file, const TurnErrors& errors) { return writeText(file, turnErrorsText(errors)); }
