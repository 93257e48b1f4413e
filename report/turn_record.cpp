#include "report/turn_record.h"

#include "core/cam_pose.h"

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
    if (step < 0) step += record.turn;
    record.lastFi = Fi;
    // The start-up lasts until the first sample whose estimates no longer reach back into it.
    if (frame <= CALIBRATION_FRAMES) record.startUpSamplesLeft = ACCELERATION_REACH;
    else if (values.sample && record.startUpSamplesLeft >= 0) --record.startUpSamplesLeft;
    if (record.startUpSamplesLeft >= 0) {
        record.lastStartUpFrame = frame;
        return;
    }
    record.angle += step;
    // A jump makes the next sample's velocity and, through it, the accelerations of that sample
    // and the two after it.
    if (values.jumped) record.jumpPending = true;
    if (values.sample && record.jumpPending) {
        record.samplesToJump = 1 + ACCELERATION_REACH;
        record.jumpPending = false;
    }
    const bool atJump = values.sample && record.samplesToJump > 0;
    if (atJump) --record.samplesToJump;
    record.frames.push_back({frame, Fi, record.angle, atJump, values});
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
