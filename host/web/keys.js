// The keyboard and the key queue: each key the program reads is packed by the program itself
// from the KeyboardEvent's key and code, Shift and Caps Lock (the desktop's layout rule: a letter
// outside Latin is the US layout's character of the same physical key), and waits here for its
// next poll.
import { packedKey, status } from './program.js';

let pending = [];   // packed keys pressed and not yet handed to the program

// The bytes the program receives for a key (and code, Shift, Caps Lock); null for none.
export function keyBytes(key, code, shift, capsLock) {
  const packed = packedKey(key, code, shift, capsLock);
  if (packed < 0) return null;
  return [packed & 255, (packed >> 8) & 255].slice(0, (packed >> 16) & 255);
}

// Queues a key for the program; false when the program never sees it.
export function giveKey(key, code = '', shift = false, capsLock = false) {
  const packed = packedKey(key, code, shift, capsLock);
  if (packed < 0) return false;
  pending.push(packed);
  status.keysGiven += 1;
  keyListener?.();
  return true;
}

// The one listener told of every key queued (the sleeping program's wake-up).
let keyListener = null;
export function onKeyGiven(listener) {
  keyListener = listener;
}

export function nextKey() {
  return pending.length > 0 ? pending.shift() : -1;
}

export function clearKeys() {
  pending = [];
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
