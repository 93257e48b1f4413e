#include "host/headless/headless_host.h"

#include <cmath>

#include "display/host.h"

void hostPresent(HostContext& host, const std::uint8_t*, const std::uint8_t*) { ++host.presents; }

void hostPollKeys(HostContext& host, KeyQueue& queue, bool, long runningFrame) {
    ++host.polls;
    if (queue.count > 0) return;
    const bool waiting = runningFrame == 0;  // a screen waits for the key: nothing holds it back
    if (host.nextKey < host.script.size()) {
        const ScriptedKey& next = host.script[host.nextKey];
        if (waiting || next.frame <= runningFrame) {
            if (waiting && host.beforeWaitingKey) host.beforeWaitingKey();
            pushKey(queue, next.key);
            ++host.nextKey;
        }
        return;
    }
    if (waiting) throw ScriptExhausted{};
}

std::int32_t hostTimeOfDay(HostContext& host) {
    const long double seconds = host.startTime + static_cast<long double>(host.polls) * host.pollTime;
    // A hair above the exact value, so that sums of an inexact poll time land on their hundredth.
    const auto hundredths = static_cast<std::int64_t>(std::floor(seconds * 100.0L + 1e-6L));
    const std::int64_t day = 8640000;
    // The second addition brings a negative remainder into 0 to 8639999.
    return static_cast<std::int32_t>(((hundredths % day) + day) % day);
}

void hostEnd(HostContext&, int status) { throw ProgramEnded{status}; }
