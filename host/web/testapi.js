// window.camsim: the state, the frame times, the last presented picture and the program's
// conversions, for the browser tests and for anyone curious.
import { frameStats } from './clock.js';
import { fixedRun } from './fixed_clock.js';
import { keyBytes } from './keys.js';
import { plotted } from './lab.js';
import { presentedImage } from './layout.js';
import { start } from './lifecycle.js';
import { currentSettings, historyCsv, program, screenText, shownPage, stateNumbers, status } from './program.js';

let fixed = null;  // the last run on a fixed clock

export function publish() {
  const camsim = {
    frameStats,
    presentedImage,
    keyBytes,
    currentSettings,  // the running program's settable values as an address query
    screenText,       // the shown page's text, a line a row
    shownPage,        // the shown page's pixels and palette, as the program holds them
    plotted,          // the exact-motion panel's series, axis label and ticks' numbers
    historyCsv,       // the history tables as camsim-replay's --history writes them
    stateNumbers,     // numbers of the state by their fields' names
    // The top of the running program's heap in bytes, and its whole memory.
    memory() {
      const instance = program.instance;
      return instance ? { heapTop: instance._camsim_heap_top(), bytes: instance.HEAPU8.buffer.byteLength } : null;
    },
    serviceWorker: null,  // the registration's promise
    // The program started anew on a fixed clock with scripted keys (fixed_clock.js), once the
    // program has started: resolves to the digests of the pictures of frames 1 … frames.
    runOnFixedClock(options) {
      if (status.status === 'loading') throw new Error('the program has not started yet');
      fixed = fixedRun(options);
      start(fixed);
      return fixed.done;
    },
    // The last picture of the fixed run's frames, its RGBA pixels in base64.
    fixedRunPicture() {
      const pixels = fixed?.kept();
      if (!pixels) return null;
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      return btoa(text);
    },
  };
  // The figures read through, as they change.
  for (const name of Object.keys(status))
    Object.defineProperty(camsim, name, { get: () => status[name], enumerable: true });
  window.camsim = camsim;
}
