// The page around the program: presents the shown page on the canvas, hands the keyboard and the
// on-screen keys to the program, paces its key polls by the animation frames, gives it a clock
// without the stalls of a hidden page and the start values of the address, gives its text to
// assistive technology, and offers a new start when it has ended.
import { oneFile } from './files.js';
import { listenToKeyboard } from './keys.js';
import { listenToLab } from './lab.js';
import { nextLanguage, setLanguage } from './language.js';
import { givePictureKeyboard, setKeysShown, keysShown } from './layout.js';
import { start } from './lifecycle.js';
import { listenToLink } from './link.js';
import { publish } from './testapi.js';
import { listenToKeys, listenToPicture } from './touch.js';
import { showVariant } from './variant.js';

const screen = document.getElementById('screen');
const keysPanel = document.getElementById('keys');

listenToKeyboard(screen, document.getElementById('caps'));
listenToPicture(screen);
listenToKeys(keysPanel);
listenToLink(document.getElementById('link'));
listenToLab(document.getElementById('show-lab'));
showVariant(document.getElementById('variant'));
// Every control gives the keyboard back to the picture once it has acted.
document.getElementById('language').addEventListener('click', () => {
  setLanguage(nextLanguage());
  givePictureKeyboard();
});
document.getElementById('show-keys').addEventListener('click', () => {
  setKeysShown(!keysShown());
  givePictureKeyboard();
});

publish();

// Touch screens without a fine pointer get the on-screen keys at once.
setKeysShown(window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(any-pointer: fine)').matches);
start();

// The page's few files kept for use without a network; found relative to the page. The one file
// holds them all already.
if ('serviceWorker' in navigator && window.isSecureContext && !oneFile)
  window.camsim.serviceWorker = navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('camsim: no offline use:', error.message);
    return null;
  });
