// Pointers: taps on the picture and the on-screen keys. A key acts for one finger only: a second
// finger anywhere presses nothing and lets go of the key held; a held key stops when its finger
// leaves it or the touch is cancelled.
import { giveKey } from './keys.js';
import { givePictureKeyboard } from './layout.js';
import { status } from './program.js';

const REPEAT_DELAY_MS = 500, REPEAT_INTERVAL_MS = 1000 / 30;
const REPEATING = new Set(['+', '-']);

const touches = new Set();      // the fingers on the screen
const letGo = new Set();        // the release of each key held
const running = () => status.status === 'running';

// A finger landing beside another lets go of every key. The focus rings are for the keyboard:
// a touch hides them until the next key.
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType !== 'touch') return;
  document.body.classList.add('touched');
  touches.add(e.pointerId);
  if (touches.size > 1) for (const release of [...letGo]) release();
}, true);
window.addEventListener('keydown', () => document.body.classList.remove('touched'), true);
for (const end of ['pointerup', 'pointercancel'])
  window.addEventListener(end, (e) => touches.delete(e.pointerId), true);

// A tap on the picture is the Enter key, which every waiting screen takes and the simulation
// ignores; a mouse click only gives the canvas the keyboard.
export function listenToPicture(screen) {
  let tapping = false;
  screen.addEventListener('pointerdown', (e) => {
    tapping = (e.pointerType === 'touch' && touches.size === 1) || e.pointerType === 'pen';
    screen.focus();
  });
  screen.addEventListener('click', () => {
    if (tapping && running()) giveKey('Enter');
    tapping = false;
    screen.focus();
  });
}

// "+" and "-" are given at once and repeat while held, as a held key does; the other keys are
// given when their finger lifts over them, so that a touch that turns into a pinch gives none.
function listenToKey(button) {
  const key = button.dataset.key;
  let pointer = null, delay = null, repeat = null;
  const release = () => {
    clearTimeout(delay);
    clearInterval(repeat);
    delay = repeat = pointer = null;
    button.classList.remove('down');
    letGo.delete(release);
  };
  const over = (e) => {
    const box = button.getBoundingClientRect();
    return e.clientX >= box.left && e.clientX < box.right && e.clientY >= box.top && e.clientY < box.bottom;
  };
  button.addEventListener('pointerdown', (e) => {
    e.preventDefault();  // keeps the keyboard focus on the canvas
    release();
    if (!running() || (e.pointerType === 'touch' && touches.size > 1)) return;
    button.setPointerCapture(e.pointerId);
    pointer = e.pointerId;
    button.classList.add('down');
    letGo.add(release);
    if (!REPEATING.has(key)) return;
    giveKey(key);
    delay = setTimeout(() => { repeat = setInterval(() => giveKey(key), REPEAT_INTERVAL_MS); }, REPEAT_DELAY_MS);
  });
  button.addEventListener('pointermove', (e) => {
    if (e.pointerId === pointer && !over(e)) release();
  });
  button.addEventListener('pointerup', (e) => {
    const pressed = e.pointerId === pointer && !REPEATING.has(key) && over(e) && running();
    release();
    if (pressed) giveKey(key);
    givePictureKeyboard();
  });
  for (const end of ['pointercancel', 'lostpointercapture']) button.addEventListener(end, release);
  // Enter or Space on a focused key (no pointer) presses it once.
  button.addEventListener('click', (e) => {
    if (e.detail === 0 && running()) giveKey(key);
    givePictureKeyboard();
  });
  button.addEventListener('contextmenu', (e) => e.preventDefault());
}

export function listenToKeys(panel) {
  for (const button of panel.querySelectorAll('.key')) listenToKey(button);
}
