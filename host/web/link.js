// The address: its query as the program's start values, and the link button that puts the running
// values into it. A "+" in the address is the number's sign, never a blank, so that "1e+20" (as the
// link writes large values) reads back as written.
import { addressLanguage, screensLanguage, text, withLanguage } from './language.js';
import { fit } from './layout.js';
import { currentSettings } from './program.js';

function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;  // a stray "%" stays, and the program names the value it spoils
  }
}

// The address's query as the program's "NAME=VALUE" settings, one a line; its lang= becomes the
// screens' language of the page's language, so that the program is never given one without texts.
export function addressSettings(query = location.search.slice(1)) {
  const settings = query.split('&').filter((part) => part !== '')
    .map((part) => {
      // A part without "=" goes on without one, so that the program says NAME=VALUE is expected.
      const equals = part.indexOf('=');
      const setting = equals < 0 ? decoded(part) : `${decoded(part.slice(0, equals))}=${decoded(part.slice(equals + 1))}`;
      return setting.replace(/[\r\n]/g, ' ');
    })
    .filter((setting) => !setting.startsWith('lang='));
  const screens = screensLanguage();
  return [...settings, ...(screens ? [`lang=${screens}`] : [])].join('\n');
}

export function listenToLink(button, line, screen) {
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
    fit();
  });
}
