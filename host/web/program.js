// The running program as the page sees it: its module, its records and the calls into its
// exports, and the figures the page reports about it.
import { HEIGHT, WIDTH } from './layout.js';

export const program = {
  instance: null,   // the running program's module
  state: 0,         // its state record, for its current values
  display: 0,       // its display record, for the shown page's text
};

export const status = {
  status: 'loading',   // 'loading', 'running', 'ended' or 'failed'
  exitStatus: null,
  error: null,
  presents: 0,
  polls: 0,            // key polls, each one animation frame
  sleeping: false,     // a waiting screen sleeps until a key, a touch or a resize
  wakes: 0,            // the times it was woken
  keysGiven: 0,        // keys handed to the program's queue
  refused: '',         // the address's refused start values, as the page names them
};

// Strings go on the program's stack for the length of one call. A direct call, not ccall: ccall
// waits for a sleeping program to finish, and this program sleeps between all its frames.
function withStrings(strings, call) {
  const instance = program.instance;
  const top = instance.stackSave();
  try {
    const addresses = strings.map((text) => {
      const size = instance.lengthBytesUTF8(text) + 1;
      const at = instance.stackAlloc(size);
      instance.stringToUTF8(text, at, size);
      return at;
    });
    return call(...addresses);
  } finally {
    instance.stackRestore(top);
  }
}

// A text the program writes into a buffer, or null when it is longer than the capacity.
function textFrom(write, capacity) {
  const instance = program.instance;
  const top = instance.stackSave();
  try {
    const at = instance.stackAlloc(capacity);
    return write(at, capacity) < capacity ? instance.UTF8ToString(at) : null;
  } finally {
    instance.stackRestore(top);
  }
}

// The program's packed key for a KeyboardEvent's key and code, Shift and Caps Lock; -1 for a key
// it never sees.
export function packedKey(key, code, shift, capsLock) {
  if (!program.instance) return -1;
  return withStrings([key, code || ''],
    (keyAt, codeAt) => program.instance._camsim_key_from_dom(keyAt, codeAt, shift ? 1 : 0, capsLock ? 1 : 0));
}

// The program's settable values as an address query.
export function currentSettings() {
  if (!program.instance || !program.state) return null;
  return textFrom((at, capacity) => program.instance._camsim_current_settings(program.state, at, capacity), 1024);
}

// Numbers of the running program's state by their fields' names ({ Fi: …, fps: … }), NaN for a
// name that is no number field.
export function stateNumbers(names) {
  const instance = program.instance;
  if (!instance || !program.state) return null;
  return Object.fromEntries(names.map((name) =>
    [name, withStrings([name], (at) => instance._camsim_state_number(program.state, at))]));
}

// The text of the shown page, a line a row (43 rows of 80 characters at the most).
const SCREEN_TEXT_CAPACITY = 43 * 81;
export function screenText() {
  const instance = program.instance;
  if (!instance || !program.display) return null;
  const top = instance.stackSave();
  try {
    const at = instance.stackAlloc(SCREEN_TEXT_CAPACITY * 4);
    const count = instance._camsim_screen_text(program.display, at, SCREEN_TEXT_CAPACITY);
    if (count > SCREEN_TEXT_CAPACITY) return null;
    return String.fromCodePoint(...instance.HEAPU32.subarray(at / 4, at / 4 + count));
  } finally {
    instance.stackRestore(top);
  }
}

// The shown page as the program holds it: { pixels: two a byte, the left one in the low half,
// row by row; palette: the 16 colour codes }.
export function shownPage() {
  const instance = program.instance;
  if (!instance || !program.display) return null;
  const pixels = instance._camsim_shown_pixels(program.display);
  const palette = instance._camsim_shown_palette(program.display);
  return { pixels: instance.HEAPU8.slice(pixels, pixels + WIDTH * HEIGHT / 2), palette: Array.from(instance.HEAPU8.subarray(palette, palette + 16)) };
}

// The history tables as camsim-replay's --history writes them.
export function historyCsv() {
  const instance = program.instance;
  if (!instance || !program.state) return null;
  const length = instance._camsim_history_csv(program.state, 0, 0);
  return textFrom((at, capacity) => instance._camsim_history_csv(program.state, at, capacity), length + 1);
}

// The address's refused start values named again in the page's language as it is now.
export function refusedSettings() {
  const instance = program.instance;
  if (!instance || !program.state) return null;
  const length = instance._camsim_refused_settings(0, 0);
  return textFrom((at, capacity) => instance._camsim_refused_settings(at, capacity), length + 1);
}

// The screens print their texts in the named language from their next pass on.
export function setScreenLanguage(name) {
  if (program.instance && program.display) withStrings([name], (at) => program.instance._camsim_set_screen_language(program.display, at));
}

// The name of the language the screens print their texts in ("ru", "en"), or null.
export function screenLanguage() {
  const instance = program.instance;
  if (!instance || !program.display) return null;
  return instance.UTF8ToString(instance._camsim_screen_language(program.display));
}
