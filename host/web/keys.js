// The keyboard and the key queue: each key the program reads is packed by the program itself
// from the KeyboardEvent's key and code, Shift and Caps Lock, and waits here for its next poll.
import { packedKey, status } from './program.js';

let pending = [];   // packed keys pressed and not yet handed to the program

// The bytes the program receives for a key (and code, Shift, Caps Lock); null for none.
export function keyBytes(key, code, shift, capsLock) {
  const packed = packedKeyOf(key, code, shift, capsLock);
  if (packed < 0) return null;
  return [packed & 255, (packed >> 8) & 255].slice(0, (packed >> 16) & 255);
}

// Queues a key for the program; false when the program never sees it.
export function giveKey(key, code = '', shift = false, capsLock = false) {
  const packed = packedKeyOf(key, code, shift, capsLock);
  if (packed < 0) return false;
  pending.push(packed);
  status.keysGiven += 1;
  return true;
}

export function nextKey() {
  return pending.length > 0 ? pending.shift() : -1;
}

export function clearKeys() {
  pending = [];
}

function packedKeyOf(key, code, shift, capsLock) {
  return packedKey(usLayoutKey(key, code, shift, capsLock), code, shift, capsLock);
}

// While the program's key conversion reads only the key, the page applies the layout rule first
// (what it gives, a Latin letter or a symbol, the program's own rule leaves as it is): a letter
// outside Latin becomes the character of the same physical key on the US layout, in the case it
// was typed in.
const US_SYMBOLS = {
  Backquote: '`~', BracketLeft: '[{', BracketRight: ']}', Backslash: '\\|', IntlBackslash: '\\|',
  Semicolon: ';:', Quote: '\'"', Comma: ',<', Period: '.>', Slash: '/?',
};
function usLayoutKey(key, code, shift, capsLock) {
  if (!/^\p{L}$/u.test(key) || /^\p{Script=Latin}$/u.test(key)) return key;
  const letter = /^Key([A-Z])$/.exec(code || '');
  if (letter) {
    const caseless = key.toLowerCase() === key.toUpperCase();
    const upper = caseless ? Boolean(shift) !== Boolean(capsLock) : key !== key.toLowerCase();
    return upper ? letter[1] : letter[1].toLowerCase();
  }
  return Object.hasOwn(US_SYMBOLS, code) ? US_SYMBOLS[code][shift ? 1 : 0] : key;
}

// Tab and Shift+Tab move the focus and Escape stays the page's: the program reads none of them on
// any screen. Shortcuts with Ctrl, Alt or Meta belong to the browser; AltGr types characters.
const PAGE_KEYS = new Set(['Tab', 'Escape']);

export function listenToKeyboard(screen, capsLine) {
  const showCapsLock = (e) => {
    if (typeof e.getModifierState === 'function') capsLine.hidden = !e.getModifierState('CapsLock');
  };
  screen.addEventListener('keydown', (e) => {
    showCapsLock(e);
    if (status.status !== 'running' || e.isComposing || PAGE_KEYS.has(e.key)) return;
    if ((e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState('AltGraph')) return;
    if (!giveKey(e.key, e.code, e.shiftKey, e.getModifierState('CapsLock'))) return;
    // The function keys reach the program and keep their meaning in the browser.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });
  window.addEventListener('keyup', showCapsLock);
}
