// window.camsim: the state, the frame times, the last presented picture and the program's
// conversions, for the browser tests and for anyone curious.
import { frameStats } from './clock.js';
import { keyBytes } from './keys.js';
import { plotted } from './lab.js';
import { presentedImage } from './layout.js';
import { currentSettings, historyCsv, program, screenText, shownPage, stateNumbers, status } from './program.js';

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
  };
  // The figures read through, as they change.
  for (const name of Object.keys(status))
    Object.defineProperty(camsim, name, { get: () => status[name], enumerable: true });
  window.camsim = camsim;
}
