// The page's languages as the page itself lists them (host/web/language.js): the tests take from
// that list a language without a table and the clicks the switch needs, so that a language added
// to the page leaves them true.

// The page's list, read from the page that is open.
export function pageLanguages(page) {
  return page.evaluate(async () => (await import('./language.js')).LANGUAGES);
}

// Browser languages, as a language and a locale of it, from which the page's tables are missing.
const OTHER_LOCALES = ['uk-UA', 'de-DE', 'fr-FR', 'pl-PL', 'it-IT', 'es-ES', 'cs-CZ', 'tr-TR'];

// `count` locales whose language has no table in the list: { language, locale }.
export function localesWithoutTable(languages, count = 1) {
  const found = OTHER_LOCALES.map((locale) => ({ language: locale.split('-')[0], locale }))
    .filter(({ language }) => !languages.includes(language)).slice(0, count);
  if (found.length < count) throw new Error(`fewer than ${count} of ${OTHER_LOCALES} lack a table in ${languages}`);
  return found;
}

// The presses of the switch from one language to another: it offers the next of the list, round
// to the first.
export function pressesFrom(languages, from, to) {
  for (const language of [from, to])
    if (!languages.includes(language)) throw new Error(`the page has no table for ${language} (its list: ${languages})`);
  return (languages.indexOf(to) - languages.indexOf(from) + languages.length) % languages.length;
}

// Presses the page's switch (by `press`, a click unless given) until the page is in `to`, as many
// times as the list says, and fails naming the list where the page ends elsewhere. Only the page's
// evaluate and click are used, so that every engine's page can be switched.
export async function switchTo(page, to, press = () => page.click('#language')) {
  const languages = await pageLanguages(page);
  const shown = () => page.evaluate(() => document.documentElement.lang);
  const from = await shown();
  for (let i = pressesFrom(languages, from, to); i > 0; --i) await press();
  let reached = await shown();
  for (const until = Date.now() + 5000; reached !== to && Date.now() < until; reached = await shown())
    await new Promise((resolve) => setTimeout(resolve, 20));
  if (reached !== to) throw new Error(`the switch went from ${from} to ${reached}, not ${to}, in the order ${languages}`);
}
