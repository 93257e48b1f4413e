// The program's clock and the page's frame figure. The clock leaves out only the time in which the
// page could not run: while it was hidden, or a wait far longer than any frame (a machine's frames,
// however slow, count in full, so the cam turns at its speed at any frame rate).
const LONG_WAIT_MS = 1000;
const FRAME_HISTORY = 600;

let cut = 0;              // milliseconds taken out of the program's clock
let lastWake = null;      // performance.now() of the last animation frame that woke the program
let interval = 1000 / 60; // the running mean of the waits that were not cut
let missed = false;       // the page was hidden since the last wake
let resumedAt = null;     // when the program last resumed
const frameTimes = [];    // milliseconds from each resumption to the next yield, newest last

document.addEventListener('visibilitychange', () => {
  if (document.hidden) missed = true;
});

export function resetClock() {
  lastWake = resumedAt = null;
  interval = 1000 / 60;
  missed = false;
}

// The program yields until the next animation frame.
export function frameEnded(now) {
  if (resumedAt === null) return;
  frameTimes.push(now - resumedAt);
  if (frameTimes.length > FRAME_HISTORY) frameTimes.shift();
}

// The program resumes at an animation frame: a wait the page could not run in counts as one
// interval. A waiting screen that slept until a key chose to wait: its wait counts in full, as on
// the desktop.
export function wake(now, slept) {
  if (lastWake !== null && slept) {
    if (missed) cut += Math.max(0, now - lastWake - interval);
  } else if (lastWake !== null) {
    const wait = now - lastWake;
    if (missed || wait > LONG_WAIT_MS) cut += Math.max(0, wait - interval);
    else interval += (wait - interval) / 16;
  }
  missed = document.hidden;
  lastWake = resumedAt = now;
}

// Milliseconds that the program ran between two animation frames: the time of one frame of the
// simulation, or of one pass of a waiting screen.
export function frameStats(last) {
  const times = frameTimes.slice(-(last || FRAME_HISTORY)).sort((a, b) => a - b);
  if (times.length === 0) return { count: 0 };
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  const mean = times.reduce((sum, t) => sum + t, 0) / times.length;
  return { count: times.length, mean, median: at(0.5), p95: at(0.95), max: times[times.length - 1] };
}

// Hundredths of a second since the local midnight before the clock's reading; the midnights are
// found again only when the clock passes one (a change of summer time in the day leaves the clock
// running evenly).
let dayStart = 0, dayEnd = 0;
export function timeOfDay() {
  const now = performance.timeOrigin + performance.now() - cut;
  if (now < dayStart || now >= dayEnd) {
    const day = new Date(now);
    dayStart = new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime();
    dayEnd = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1).getTime();
  }
  return Math.floor((now - dayStart) / 10);
}
