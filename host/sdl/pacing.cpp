/*
 * Paces the host by a deadline in performance-counter ticks and reads the local time of day.
 * startPacing sets the interval and the starting point; waitForRefresh then moves the deadline on
 * by one interval a call.
 */
#include "host/sdl/pacing.h"

#include <SDL.h>

#include <algorithm>

void startPacing(Pacer& pacer, SDL_Window* window) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0)
        pacer.refreshSeconds = 1.0 / mode.refresh_rate;
    pacer.nextRefresh = SDL_GetPerformanceCounter();
}

void waitForRefresh(Pacer& pacer) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval = static_cast<std::uint64_t>(pacer.refreshSeconds * static_cast<double>(frequency));
    std::uint64_t now = SDL_GetPerformanceCounter();
    pacer.nextRefresh += interval;
    if (now >= pacer.nextRefresh + interval) {  // more than a refresh late: start afresh from now
        pacer.nextRefresh = now;
        return;
    }
    // A deadline missed by less than a refresh skips the loop, and the next wait is shorter by as
    // much.
    while (now < pacer.nextRefresh) {
        // Under a millisecond the division gives 0; waiting at least 1 keeps the loop from
        // spinning.
        SDL_Delay(static_cast<Uint32>(std::max<std::uint64_t>(1, (pacer.nextRefresh - now) * 1000 / frequency)));
        now = SDL_GetPerformanceCounter();
    }
}

std::int32_t hundredthsOfDay(const std::tm& local, long nanoseconds) {
    // 13:00:01 and 250000000 ns give 46801 · 100 + 25 = 4680125.
    return static_cast<std::int32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
                                     nanoseconds / 10000000);
}

std::int32_t localTimeOfDay() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local;
    localtime_r(&now.tv_sec, &local);
    return hundredthsOfDay(local, now.tv_nsec);
}
