// The desktop's pace and clock: one poll or picture per display refresh, and the local time of
// day that the program's frame timing reads.
#pragma once

#include <SDL_video.h>

#include <cstdint>
#include <ctime>

struct Pacer {
    double refreshSeconds = 1.0 / 60.0;  // when the display does not say its rate
    std::uint64_t nextRefresh = 0;       // performance-counter ticks
};

// The display's refresh rate, counted from now.
void startPacing(Pacer& pacer, SDL_Window* window);

// Sleeps until the next refresh: the refreshes keep a fixed interval from one another, so that
// the time spent drawing and the sleep's own lateness do not slow the rate.
void waitForRefresh(Pacer& pacer);

// Hundredths of a second since midnight of a local time and the nanoseconds past its second.
std::int32_t hundredthsOfDay(const std::tm& local, long nanoseconds);

// The local time of day from the wall clock, in hundredths of a second.
std::int32_t localTimeOfDay();
