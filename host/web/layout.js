// The picture and the page around it. The canvas's backing store is the page itself, 640 × 350:
// putting the changed rows there is all the main thread does for a frame, and the compositor
// enlarges it to the canvas's box, pixel for pixel without blending (an enlargement by a whole
// number is exact), and shrinks it smoothly when the box is smaller than the page.
import { onLanguage, text } from './language.js';

export const WIDTH = 640, HEIGHT = 350;
// The smallest text row (the 43-row screens) in CSS pixels below which the hint suggests turning
// the phone.
const SMALL_ROW_PX = 7, SMALL_ROW_PAGE_PX = 8;

const screen = document.getElementById('screen');
const screenCtx = screen.getContext('2d');
const hint = document.getElementById('hint');
const keysPanel = document.getElementById('keys');
const showKeys = document.getElementById('show-keys');
const lab = document.getElementById('lab');
// The panel beside the picture takes two fifths of a wide window, within these bounds; with less
// room than LAB_BESIDE_MIN_PICTURE for the picture it goes under it.
const LAB_SHARE = 0.4, LAB_MIN_WIDTH = 400, LAB_MAX_WIDTH = 760, LAB_BESIDE_MIN_PICTURE = 480;
const labWidth = () => Math.round(Math.min(LAB_MAX_WIDTH, Math.max(LAB_MIN_WIDTH, window.innerWidth * LAB_SHARE)));
// The canvas's focus ring (index.html) is drawn around the picture: room is kept for it, but in a
// narrow window, where the picture takes the whole width, the ring is drawn just inside it.
const FOCUS_RING_PX = 3;
screen.width = WIDTH;
screen.height = HEIGHT;

let smallRows = false;
function showHint() {
  const keys = text(keysPanel.hidden ? 'hintKeys' : 'hint');
  hint.textContent = smallRows ? `${text('turnPhone')} ${keys}` : keys;
}

// The canvas's box: the largest 4:3 rectangle beside (or, in a narrow window, under) the keys and
// above its lines; beside the exact-motion panel when both fit, else the panel goes under them.
export function fit() {
  // The panel goes under the picture when the picture beside it would be small; the page then
  // scrolls to it, and the picture keeps its box.
  const narrow = window.innerWidth < window.innerHeight * 4 / 3;
  const keysBeside = keysPanel.hidden ? 0 : keysPanel.offsetWidth + 8;
  const labBeside = !lab.hidden && !narrow && window.innerWidth - keysBeside - labWidth() - 8 >= LAB_BESIDE_MIN_PICTURE;
  lab.style.width = labBeside ? `${labWidth()}px` : '';
  document.body.classList.toggle('narrow', narrow);
  document.body.classList.toggle('lab-under', !lab.hidden && !labBeside);
  const place = () => {
    const lines = document.getElementById('lines').offsetHeight + 4;
    const keysWidth = keysPanel.hidden || narrow ? 0 : keysPanel.offsetWidth + 8;
    const labRoom = labBeside ? labWidth() + 8 : 0;
    const keysHeight = keysPanel.hidden || !narrow ? 0 : keysPanel.offsetHeight + 8;
    const ring = narrow ? 0 : 2 * FOCUS_RING_PX;
    const freeWidth = Math.max(1, window.innerWidth - keysWidth - labRoom - ring);
    const freeHeight = Math.max(1, window.innerHeight - keysHeight - lines - ring);
    const cssWidth = Math.floor(Math.min(freeWidth, freeHeight * 4 / 3));
    const cssHeight = cssWidth * 3 / 4;
    const ratio = window.devicePixelRatio || 1;
    screen.style.width = cssWidth + 'px';
    screen.style.height = cssHeight + 'px';
    const enlarged = cssWidth * ratio >= WIDTH && cssHeight * ratio >= HEIGHT;
    screen.style.imageRendering = enlarged ? 'pixelated' : 'auto';
    return cssHeight * SMALL_ROW_PAGE_PX / HEIGHT < SMALL_ROW_PX && window.innerHeight > window.innerWidth;
  };
  // The hint's length changes the lines' height: placed once more when it changes.
  const small = place();
  if (small !== smallRows) {
    smallRows = small;
    showHint();
    place();
  }
}

export function setKeysShown(shown) {
  keysPanel.hidden = !shown;
  showKeys.setAttribute('aria-expanded', String(shown));
  showHint();
  fit();
}

export function setLabShown(shown) {
  lab.hidden = !shown;
  document.getElementById('show-lab').setAttribute('aria-expanded', String(shown));
  fit();
}

// The keyboard back to the picture after a control of the page has acted, the page left where it
// was scrolled to.
export function givePictureKeyboard() {
  screen.focus({ preventScroll: true });
}

export function keysShown() {
  return !keysPanel.hidden;
}

// A rectangle of the program's RGBA page, straight from its memory: its rows are handed over whole,
// and only the rectangle is put on the canvas, so that the browser redraws only that much.
export function present(buffer, address, firstRow, rowCount, firstColumn, columnCount) {
  const rows = new Uint8ClampedArray(buffer, address + firstRow * WIDTH * 4, rowCount * WIDTH * 4);
  screenCtx.putImageData(new ImageData(rows, WIDTH, rowCount), 0, firstRow, firstColumn, 0, columnCount, rowCount);
}

export function clear() {
  screenCtx.fillStyle = '#000';
  screenCtx.fillRect(0, 0, WIDTH, HEIGHT);
}

// The last presented page as 640 × 350 RGBA.
export function presentedImage() {
  return screenCtx.getImageData(0, 0, WIDTH, HEIGHT);
}

window.addEventListener('resize', fit);
onLanguage(() => {
  showHint();
  fit();
});
