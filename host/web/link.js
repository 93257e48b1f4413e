// The address: its query as the program's start values, and the link button that puts the running
// values into it. A "+" in the address is the number's sign, never a blank, so that "1e+20" (as the
// link writes large values) reads back as written. Served over http(s), the link is also shown as a
// QR code, for a class to open from a projector on their phones.
import { addressLanguage, screensLanguage, text, withLanguage } from './language.js';
import { fit } from './layout.js';
import { currentSettings } from './program.js';
import { encode } from './uqr.js';
import { isVariantSetting } from './variant.js';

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
  const screens = screensLanguage();
  return [...settings, ...(screens ? [`lang=${screens}`] : [])].join('\n');
}

// A file on a disk is no address for another machine: the code is drawn for a served page only.
function drawCode(box, link) {
  box.hidden = !/^https?:$/.test(location.protocol);
  if (box.hidden) return;
  const canvas = box.querySelector('canvas');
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

export function listenToLink(button, line, code, screen) {
  button.addEventListener('click', async () => {
    const settings = currentSettings();
    screen.focus();
    if (settings === null) return;
    // A language the address names is kept; without one, the link leaves it to the reader's browser.
    const query = addressLanguage() ? withLanguage(settings) : settings;
    history.replaceState(null, '', `${location.pathname}?${query}${location.hash}`);
    let copied = false;
    try {
      await navigator.clipboard.writeText(location.href);
      copied = true;
    } catch {
      // no clipboard here (an insecure address, or refused): the line shows the link instead
    }
    line.textContent = text(copied ? 'linkCopied' : 'linkShown') + location.href;
    line.hidden = false;
    drawCode(code, location.href);
    fit();
  });
}
