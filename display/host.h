// The host seam: the few things the portable program needs from the platform.
// Exactly one host (desktop, headless, browser) is linked into a program.
#pragma once

#include <cstdint>

#include "display/display.h"

// Shows a page (640 × 350 colour numbers, two a byte as the display holds them; present.h
// unpacks them) with the palette's 6-bit codes, then waits for the display's next refresh.
void hostPresent(HostContext& host, const std::uint8_t* page, const std::uint8_t* palette);

// Called at every key poll: hands over the host's pending key presses. A host that presented
// nothing in this poll still paces it. `runningFrame` is the simulation frame whose key read this
// is (from 1), or 0 for a screen that waits for a key.
void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented, long runningFrame);

// The local time of day in hundredths of a second since midnight, 0 … 8 639 999.
std::int32_t hostTimeOfDay(HostContext& host);

// Ends the process (or the headless run) with the status.
[[noreturn]] void hostEnd(HostContext& host, int status);
