#include "core/cam_pose.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Ext = long double;  // every expression is evaluated with the 64-bit significand

constexpr double CALIBRATION_FRAMES = 20;

struct ProfileUV {
    Ext u;
    Ext v;
};

struct SinCos {
    Ext sin;
    Ext cos;
};

// The scan walks the same parameters every frame (and the trochoid the same multiples M·t), and
// the library's argument reduction is most of a frame's trigonometry. So each result is kept,
// keyed by every bit of its argument: a hit gives the bits sincosl gave for that argument.
// The bytes that hold an argument's value: the x87 format leaves six bytes of padding unset.
constexpr std::size_t ARGUMENT_BYTES = std::numeric_limits<Ext>::digits == 64 ? 10 : sizeof(Ext);

struct SinCosKey {
    std::uint64_t word[2];
};

// The x87 value's top two bytes are read on their own: copied into the zeroed second word, the
// load of that word would wait for the narrow stores to land instead of taking them forwarded.
SinCosKey keyOf(Ext x) {
    SinCosKey key{};
    if constexpr (ARGUMENT_BYTES == 10) {
        std::uint16_t top;
        std::memcpy(&key.word[0], &x, 8);
        std::memcpy(&top, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
        key.word[1] = top;
    } else {
        std::memcpy(key.word, &x, ARGUMENT_BYTES);
    }
    return key;
}

// Each entry also names the slot asked for after it last time: the scan asks in the same order
// every frame, so that slot is fetched into the cache while the caller works on this result.
struct SinCosEntry {
    SinCosKey key;
    bool filled;
    std::uint16_t next;
    SinCos value;
};

constexpr int SIN_COS_SLOTS = 1024;  // a power of two, well above the 256 arguments a scan repeats
thread_local SinCosEntry sinCosMemo[SIN_COS_SLOTS];
thread_local std::uint16_t lastSlot = 0;

std::uint16_t slotOf(const SinCosKey& key) {
    const std::uint64_t mixed = (key.word[0] ^ key.word[0] >> 32 ^ key.word[1] << 16) * 0x9E3779B97F4A7C15u;
    return static_cast<std::uint16_t>(mixed >> 54);
}

// The sine and the cosine of one argument share its reduction (the same bits as sinl and cosl).
SinCos sinCos(Ext x) {
    const SinCosKey key = keyOf(x);
    const std::uint16_t slot = slotOf(key);
    SinCosEntry& e = sinCosMemo[slot];
    if (!e.filled || e.key.word[0] != key.word[0] || e.key.word[1] != key.word[1]) {
        sincosl(x, &e.value.sin, &e.value.cos);
        e.key = key;
        e.filled = true;
    }
    sinCosMemo[lastSlot].next = slot;
    lastSlot = slot;
    __builtin_prefetch(&sinCosMemo[e.next]);
    return e.value;
}

// The profile in the cam's own coordinates; the trochoid's inner factor is the semi-axis M.
ProfileUV profileUV(const SimState& s, int profile, Ext t) {
    const SinCos ofT = sinCos(t);
    if (profile == ellipse) return {s.M * ofT.cos, s.N * ofT.sin};
    const SinCos ofMT = sinCos(s.M * t);
    return {s.M * ofT.cos + s.M * ofMT.cos / 4, s.N * ofT.sin - s.N * ofMT.sin / 4};
}

}  // namespace

void forgetKeptTrigonometry() {
    for (SinCosEntry& entry : sinCosMemo) entry = SinCosEntry{};
    lastSlot = 0;
}

CamTurn camTurn(const SimState& s) { return {std::cos(Ext(s.Fi)), std::sin(Ext(s.Fi))}; }

CamPointXY camPoint(const SimState& s, int profile, Ext t, const CamTurn& turn) {
    const ProfileUV p = profileUV(s, profile, t);
    return {s.Xc + p.u * turn.cosFi - p.v * turn.sinFi, s.Yc + p.u * turn.sinFi + p.v * turn.cosFi};
}

CamPointXY camPoint(const SimState& s, int profile, Ext t) { return camPoint(s, profile, t, camTurn(s)); }

void markFrameStart(SimState& s, Display& d) { s.frameStart = clockSeconds(d); }

// Normally a single subtraction of one turn, which is exact. A step of more than a turn (a very
// high dfi at a low frame rate) is reduced by all its whole turns at once, exactly, so that Fi, and
// with it the degree index of the history, stays within one turn; a whole number of turns leaves
// one turn, as single subtractions would.
static double reduceByWholeTurns(double fi, Ext turn) {
    const Ext rest = std::fmod(Ext(fi), turn);
    return static_cast<double>(rest == 0 ? turn : rest);
}

void advanceAngle(SimState& s) {
    const Ext turn = 2 * Ext(s.piValue);
    s.Fi = s.Fi + s.dfi / (Ext(s.fps) * DEG_PER_RAD);
    if (turn < s.Fi) s.Fi = reduceByWholeTurns(s.Fi, turn);
}

void rotateCentre(SimState& s) {
    const Ext cosFi = std::cos(Ext(s.Fi));
    const Ext sinFi = std::sin(Ext(s.Fi));
    const Ext dx = Ext(s.AlphaC) - s.AlphaP;
    const Ext dy = Ext(s.BettaC) - s.BettaP;
    s.Xc = s.AlphaP + dx * cosFi - dy * sinFi;
    s.Yc = s.BettaP + dx * sinFi + dy * cosFi;
}

void updateReach(SimState& s) {
    s.maxSemiAxis = s.M > s.N ? s.M : s.N;
    const Ext dx = Ext(s.AlphaP) - s.AlphaC;
    const Ext dy = Ext(s.BettaP) - s.BettaC;
    s.reach = std::sqrt(dx * dx + dy * dy) + s.maxSemiAxis;
}

void placeSeedPoint(SimState& s) {
    // The ellipse is seeded where the last scan stopped, the trochoid always at parameter pi.
    const bool isEllipse = s.profile == ellipse;
    const ProfileUV p = isEllipse ? profileUV(s, ellipse, s.t) : profileUV(s, trochoid, s.piValue);
    const Ext cosFi = std::cos(Ext(s.Fi));
    const Ext sinFi = std::sin(Ext(s.Fi));
    // The seed sums its terms in an order of its own, which can differ from camPoint in the last bit.
    s.Xe = p.u * cosFi - p.v * sinFi + s.Xc;
    s.Ye = s.Yc + p.u * sinFi + p.v * cosFi;
    if (isEllipse) s.Yk = s.Ye;
}

void calibrateFps(SimState& s, Display& d) {
    s.frameEnd = clockSeconds(d);
    s.frameTimeSum = Ext(s.frameEnd) - s.frameStart + s.frameTimeSum;
    s.frameCount = s.frameCount + 1;
    if (s.frameCount != CALIBRATION_FRAMES) return;
    // A sum of 0 (all frames within one clock tick) or below (midnight passed) keeps the old rate.
    if (s.frameTimeSum > 0) s.fps = CALIBRATION_FRAMES / Ext(s.frameTimeSum);
    s.frameTimeSum = 0;
    s.frameCount = 0;
}
