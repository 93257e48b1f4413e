/*
 * Adds up the angle turned frame by frame and keeps a queue of the frames less than one turn
 * behind the newest. startRecord must come first: it drops an earlier run's frames and sets the
 * turn and the angle from which the first step is measured.
 */
#include "report/turn_record.h"

namespace {

// The frame lies within the last whole turn: after the angle one turn back.
bool inLastTurn(const TurnRecord& record, const RecordedFrame& f) { return f.angle > record.angle - record.turn; }

}  // namespace

void startRecord(TurnRecord& record, long double turn, long double Fi) {
    record = TurnRecord{};
    record.turn = turn;
    record.lastFi = Fi;
}

void recordFrame(TurnRecord& record, long frame, double Fi, const FrameComparison& values) {
    long double step = Fi - record.lastFi;
    // A negative step means that Fi has wrapped: with a turn of 6.28, going from 6.2 to 0.1 gives
    // -6.1, and adding the turn makes it 0.18.
    if (step < 0) step += record.turn;
    record.angle += step;
    record.lastFi = Fi;
    record.frames.push_back({frame, Fi, record.angle, values});
    while (!record.frames.empty() && !inLastTurn(record, record.frames.front())) record.frames.pop_front();
}

bool wholeTurn(const TurnRecord& record) { return record.angle >= record.turn; }

std::string lastTurnExactTable(const TurnRecord& record) {
    std::string text;
    if (!wholeTurn(record)) return text;
    appendExactHeader(text);
    for (const RecordedFrame& f : record.frames) appendExactRow(text, f.frame, f.Fi, f.values);
    return text;
}
