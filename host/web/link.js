// The address: its query as the program's start values, and the link button that puts the running
// values into it. A "+" in the address is the number's sign, never a blank, so that "1e+20" (as the
// link writes large values) reads back as written. The link is shown in a box over the page; served
// over http(s), also as a QR code, for a class to open from a projector on their phones.
import { addressLanguage, onLanguage, screensLanguage, text, withLanguage } from './language.js';
import { givePictureKeyboard } from './layout.js';
import { currentSettings } from './program.js';
import { encode } from './uqr.js';
import { addressVariant, isVariantSetting } from './variant.js';

// Pixels a module of the code, and the light modules around it that readers need.
const MODULE = 4, QUIET = 4;

function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;  // a stray "%" stays, and the program names the value it spoils
  }
}

// The address's query as the program's "NAME=VALUE" settings, one a line; its lang= becomes the
// screens' language of the page's language, so that the program is never given one without texts.
// A class set's variant= is the page's own.
export function addressSettings(query = location.search.slice(1)) {
  const settings = query.split('&').filter((part) => part !== '')
    .map((part) => {
      // A part without "=" goes on without one, so that the program says NAME=VALUE is expected.
      const equals = part.indexOf('=');
      const setting = equals < 0 ? decoded(part) : `${decoded(part.slice(0, equals))}=${decoded(part.slice(equals + 1))}`;
      return setting.replace(/[\r\n]/g, ' ');
    })
    .filter((setting) => !setting.startsWith('lang=') && !isVariantSetting(setting));
  return [...settings, `lang=${screensLanguage()}`].join('\n');
}

// A file on a disk is no address for another machine: the code is drawn for a served page only.
function drawCode(code, link) {
  code.hidden = !/^https?:$/.test(location.protocol);
  if (code.hidden) return;
  const canvas = code.querySelector('canvas');
  const { data, size } = encode(link, { ecc: 'M', border: QUIET });
  canvas.width = canvas.height = size * MODULE;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000';
  data.forEach((row, y) => row.forEach((dark, x) => {
    if (dark) context.fillRect(x * MODULE, y * MODULE, MODULE, MODULE);
  }));
}

async function copied(link) {
  try {
    await navigator.clipboard.writeText(link);
    return true;
  } catch {
    return false;  // no clipboard here (an insecure address, or refused): the box shows the link
  }
}

export function listenToLink(button) {
  const box = document.getElementById('link-box');
  const line = document.getElementById('linked');
  const code = document.getElementById('code');
  // The link button shows the box anew, and the language switch shows it in the other language.
  const keptOpenBy = [button, document.getElementById('language')];
  // The address as it is now, copied where the browser lets it be, in the box with its code.
  const showLink = async () => {
    const link = location.href;
    line.textContent = text(await copied(link) ? 'linkCopied' : 'linkShown') + link;
    drawCode(code, link);
    box.hidden = false;
  };
  const close = () => {
    box.hidden = true;
    givePictureKeyboard();
  };
  button.addEventListener('click', () => {
    const settings = currentSettings();
    givePictureKeyboard();
    if (settings === null) return;
    // A language the address names is kept; without one, the link leaves it to the reader's browser.
    // A class set's variant is kept too, so that the downloads after it and the page opened from
    // it still name whose mechanism it is.
    const variant = addressVariant();
    const values = variant === null ? settings : `variant=${variant}&${settings}`;
    const query = addressLanguage() ? withLanguage(values) : values;
    history.replaceState(null, '', `${location.pathname}?${query}${location.hash}`);
    showLink();
  });
  document.getElementById('link-close').addEventListener('click', close);
  window.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !box.hidden) close();
  }, true);
  window.addEventListener('pointerdown', (e) => {
    if (!box.hidden && !box.contains(e.target) && !keptOpenBy.some((control) => control.contains(e.target))) close();
  }, true);
  // The switch writes its language into the address: a link shown is shown again with it, in the
  // page's new words.
  onLanguage(() => {
    if (!box.hidden) showLink();
  });
}
