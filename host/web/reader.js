// The screen's text for assistive technology: what the program printed on the shown page (the
// menu, the data window's values, the help) as lines of text beside the canvas, read a few times a
// second, so that a screen reader is not flooded with every frame's angle.
import { screenLanguage, screenText } from './program.js';

const READ_EVERY_MS = 500;
const text = document.getElementById('screen-text');
let timer = null;

// Marked with the screens' language, so that a reader speaks Russian screens as Russian on an
// English page.
function read() {
  const spoken = screenLanguage();
  if (spoken && text.lang !== spoken) text.lang = spoken;
  const lines = screenText();
  if (lines !== null && lines !== text.textContent) text.textContent = lines;
}

export function startReading() {
  clearInterval(timer);
  text.textContent = '';
  timer = setInterval(read, READ_EVERY_MS);
}

export function stopReading() {
  clearInterval(timer);
  timer = null;
  text.textContent = '';
}
