// A run of the program on a fixed clock, for the tests that hold the page's pictures against
// camsim-replay's and the browser engines against each other: each key poll advances the clock by
// one step and the keys come at the frames a script names, as camsim-replay's --frame-time and
// --keys give them, so that a frame shows the same picture in any browser on any machine. The page
// as everyone opens it never makes one (window.camsim.runOnFixedClock starts it).
import { nextKey } from './keys.js';
import { presentedImage } from './layout.js';
import { digestOf } from './picture_digest.js';
import { packedKey, status } from './program.js';

const DAY_HUNDREDTHS = 8640000;

// { keys: [{ frame, key }], frameTime, startTime, frames }: the keys as KeyboardEvent keys, each
// held back until the key read of its frame (0: at once), one a poll; the step in seconds; the
// time of day at the start in seconds since midnight; and the frames whose pictures are kept
// (their digests, and the last one's pixels), which the program runs without waiting for the
// browser's animation frames. After them it goes on at the browser's frames, its clock still
// fixed, and the keyboard's keys reach it once the script's are all read.
export function fixedRun({ keys, frameTime, startTime = 43200, frames = 0 }) {
  const script = keys.map(({ frame, key }) => ({ frame, packed: packedKey(key, '', false, false) }));
  const refused = keys.find((_, i) => script[i].packed < 0);
  if (refused) throw new Error(`the program never reads the key ${JSON.stringify(refused.key)}`);
  let next = 0, readAtPoll = -1, ended = null;
  const digests = [];
  let kept = null;
  const done = new Promise((resolve) => { ended = resolve; });
  if (frames === 0) ended(digests);
  return {
    done,                 // resolves to the frames' digests once the last of them has ended (at once for none)
    kept: () => kept,     // the last frame's RGBA pixels
    // Hundredths of a second since midnight after the polls, as the replay's clock counts them
    // (a hair above the exact value, so that sums of an inexact step land on their hundredth).
    timeOfDay(polls) {
      const hundredths = Math.floor((startTime + polls * frameTime) * 100 + 1e-6);
      return ((hundredths % DAY_HUNDREDTHS) + DAY_HUNDREDTHS) % DAY_HUNDREDTHS;
    },
    // At most one of the script's keys a poll: a screen that waits for a key takes the next one,
    // a frame only a key of its own frame or before.
    nextKey(runningFrame) {
      if (next >= script.length) return nextKey();
      if (readAtPoll === status.polls) return -1;
      readAtPoll = status.polls;
      if (runningFrame !== 0 && script[next].frame > runningFrame) return -1;
      return script[next++].packed;
    },
    hurried: () => digests.length < frames || next < script.length,
    // A frame has ended: its picture, as the canvas shows it, by its digest.
    frameEnded(frame) {
      if (frame < 1 || frame > frames || frame !== digests.length + 1) return;
      const { data } = presentedImage();
      digests.push(digestOf(data));
      if (frame === frames) {
        kept = data;
        ended(digests);
      }
    },
  };
}
