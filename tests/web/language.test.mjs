// The page's language as a whole, in a real browser: which language a browser and an address get,
// the tab's title, the refused start values, the panel's axis numbers, the screen-reader text's
// language, the program's screens switched at once (only their texts change), and the page's
// messages against the programs' own catalogues.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { localesWithoutTable, pageLanguages, switchTo } from './languages.mjs';
import { differencesFrom, replayPng } from './pictures.mjs';
import { browserSession } from './session.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const DESKTOP = { viewport: { width: 1280, height: 800 } };
const WAIT = { timeout: 5000 };

const session = browserSession(WEB, { contextOptions: DESKTOP });

const shownText = () => session.page.evaluate(() => camsim.screenText());

// Waits until the screens' text satisfies the pattern, and returns it.
async function textMatching(pattern) {
  await session.page.waitForFunction((source) => new RegExp(source).test(camsim.screenText() || ''), pattern.source, WAIT);
  return shownText();
}

// msgid → msgstr of a po file, the translated ones only.
function catalogue(path) {
  const entries = new Map();
  const unquote = (lines) => lines.map((line) => JSON.parse(line.replace(/^msg(id|str) /, ''))).join('');
  for (const block of readFileSync(path, 'utf8').split(/\n\n+/)) {
    const lines = block.split('\n').filter((line) => line !== '' && !line.startsWith('#'));
    const at = lines.findIndex((line) => line.startsWith('msgstr '));
    if (at < 1) continue;
    const [id, str] = [unquote(lines.slice(0, at)), unquote(lines.slice(at))];
    if (id !== '' && str !== '') entries.set(id, str);
  }
  return entries;
}

// The template's messages, each with the source files that mark it (its "#:" lines).
function sources(path) {
  const files = new Map();
  for (const block of readFileSync(path, 'utf8').split(/\n\n+/)) {
    const lines = block.split('\n');
    const at = lines.findIndex((line) => line.startsWith('msgid '));
    const end = lines.findIndex((line) => line.startsWith('msgstr '));
    if (at < 0 || end < at) continue;
    const id = lines.slice(at, end).map((line) => JSON.parse(line.replace(/^msgid /, ''))).join('');
    const marked = lines.filter((line) => line.startsWith('#: ')).flatMap((line) => line.slice(3).split(' ').map((f) => f.replace(/:\d+$/, '')));
    if (id !== '') files.set(id, marked);
  }
  return files;
}

// A key, once the page reads keys (open waits for that), and the screens' text it leads to.
async function pressFor(key, pattern) {
  await session.page.keyboard.press(key);
  try {
    await session.page.waitForFunction((source) => new RegExp(source, 'm').test(camsim.screenText() || ''), pattern.source, WAIT);
  } catch {
    assert.fail(`"${key}" did not lead to ${pattern} within ${WAIT.timeout / 1000} s: the screens read ${JSON.stringify(await shownText())}`);
  }
  return shownText();
}

// Waits until the presented page is the expected picture (a PNG in base64, or the RGBA bytes of an
// earlier presented page); on failure names how many pixels differ and the first of them.
async function waitForPicture(expected, what) {
  const { count, first } = await differencesFrom(session.page, expected, WAIT.timeout);
  assert.equal(count, 0, `${what}: ${count} pixels differ from the program's own, first at ${first}`);
}

const presented = () => session.page.evaluate(() => Array.from(camsim.presentedImage().data));

describe('the page\'s language', () => {
  test('a browser language without a table gets English, the first one with a table wins; lang= over them', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' });
    const [one, another] = localesWithoutTable(await pageLanguages(session.page), 2);
    await session.close();
    // [the browser's languages, the query, the page's language, the tab's title, the screens' title line]
    for (const [locale, query, expected, title, screens] of [
      [one.locale, '', 'en', 'Cam Kinematics', /CAM KINEMATICS/],
      [another.locale, '', 'en', 'Cam Kinematics', /CAM KINEMATICS/],
      ['en-US', '', 'en', 'Cam Kinematics', /CAM KINEMATICS/],
      ['ru-RU', '', 'ru', 'Расчёт кулачка', /РАСЧЕТ КУЛАЧКА/],
      ['en-US', '?lang=ru', 'ru', 'Расчёт кулачка', /РАСЧЕТ КУЛАЧКА/],
      ['ru-RU', '?lang=en', 'en', 'Cam Kinematics', /CAM KINEMATICS/],
      ['ru-RU', `?lang=${one.language}`, 'en', 'Cam Kinematics', /CAM KINEMATICS/],
      ['ru-RU', '?lang=EN-gb', 'en', 'Cam Kinematics', /CAM KINEMATICS/],
    ]) {
      await session.open({ locale }, query);
      const found = await session.page.evaluate(() => ({ lang: document.documentElement.lang, title: document.title,
        refused: document.getElementById('refused').hidden }));
      assert.deepEqual(found, { lang: expected, title, refused: true }, `${locale} ${query}`);
      assert.match(await textMatching(screens), screens, `${locale} ${query}: the screens`);
      await session.close();
    }
    // In a browser that prefers a language without a table, a language further down its list that
    // has one is taken.
    await session.open({ locale: one.locale, extraHTTPHeaders: { 'Accept-Language': `${one.locale},ru;q=0.8` } });
    const languages = await session.page.evaluate(async ([tag, primary]) => {
      const { browserLanguage } = await import('./language.js');
      return [browserLanguage([tag, 'ru-RU']), browserLanguage([primary]), browserLanguage([]), browserLanguage(['RU'])];
    }, [one.locale, one.language]);
    assert.deepEqual(languages, ['ru', 'en', 'en', 'ru'], `${one.locale}, a language without a table`);
  });

  // Each waiting screen prints its texts over its last pass: a switch draws it whole again, so that
  // no tail of a longer text of the other language stays.
  test('a switch redraws the title, the menu, the help and about pages whole, as the program draws them in the language', async (t) => {
    if (session.skipping(t)) return;
    for (const [keys, russian, english] of [
      ['', /РАСЧЕТ КУЛАЧКА/, /CAM KINEMATICS/],
      ['x', /1\.C горизонтальным коромыслом/, /1\.With a horizontal rocker/],
      ['x 3', /Экранные окна/, /Screen windows/],
      ['x 2', /Программа расчета кулачка/, /Cam kinematics program/],
    ]) {
      await session.open({ locale: 'en-US' }, '?lang=ru');
      let screen = await shownText();
      for (const key of keys.split(' ').filter(Boolean)) {
        await session.page.keyboard.press(key);
        await session.page.waitForFunction((before) => camsim.screenText() !== before, screen, WAIT);
        screen = await shownText();
      }
      assert.match(screen, russian, `after "${keys}"`);
      await switchTo(session.page, 'en');
      assert.match(await textMatching(english), english);
      await waitForPicture(replayPng(keys, ['--lang', 'en']), `after "${keys}", switched to English`);
      await switchTo(session.page, 'ru');
      await textMatching(russian);
      await waitForPicture(replayPng(keys, ['--lang', 'ru']), `after "${keys}", switched back to Russian`);
      await session.close();
    }
  });

  test('a switch relabels the help overlay over the same frozen picture', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' }, '?lang=ru');
    await pressFor('x', /1\.C горизонтальным коромыслом/);
    await pressFor('1', /Fi=/);
    await pressFor('h', /Для возврата нажмите пробел/);
    await session.page.waitForFunction(() => camsim.sleeping, null, WAIT);
    const labelled = await presented();
    await switchTo(session.page, 'en');
    const english = await textMatching(/Press Space to return/);
    assert.doesNotMatch(english, /[А-яЁё]/, 'no Russian left on the English overlay');
    await switchTo(session.page, 'ru');
    await textMatching(/Для возврата нажмите пробел/);
    await waitForPicture(labelled, 'the overlay switched to English and back');
    await session.page.keyboard.press(' ');
    await textMatching(/Fi=/);
  });

  test('a page that cannot start says so, in both languages', async (t) => {
    if (session.skipping(t)) return;
    await session.newContext({ locale: 'en-US' });
    await session.context.route(/\/page\.js$/, (route) => route.fulfill({ status: 404, body: '' }));
    const page = await session.context.newPage();
    await page.goto(session.address());
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, WAIT)
      .catch(() => assert.fail('no word on the page that it could not start'));
    assert.match(await page.locator('#message').textContent(), /^Страница не запустилась\. The page could not start: page\.js/);
  });

  test('the refused start values in the page\'s language, named again at the switch', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' }, '?lang=ru&M=abc&zz=1&N=2');
    const refused = session.page.locator('#refused');
    // The settable names, as the program lists them in its usage.
    const names = execFileSync(REPLAY, ['--help'], { env: { ...process.env, LC_ALL: 'C' } }).toString()
      .match(/start value of one of ([^\n]+(?:\n {21}[^\n]+)*)/)[1].replace(/\n +/g, ' ');
    await refused.waitFor({ state: 'visible', ...WAIT });
    assert.equal(await refused.textContent(),
      `Не принято из адреса: M=abc (M должно быть конечным числом); zz=1 (одно из ${names})`);
    assert.equal(await session.page.evaluate(() => document.title), 'Расчёт кулачка');
    await switchTo(session.page, 'en');
    assert.equal(await refused.textContent(),
      `Ignored from the address: M=abc (M must be a finite number); zz=1 (one of ${names})`);
    assert.equal(await session.page.evaluate(() => document.title), 'Cam Kinematics');
    // The link rewrites the address with the running values; the refusals stay those of the start.
    await session.page.click('#link');
    await switchTo(session.page, 'ru');
    assert.match(await refused.textContent(), /^Не принято из адреса: M=abc \(M должно быть конечным числом\)/);
  });

  test('an English visitor gets English screens; the switch changes page and screens together', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' });
    await pressFor('x', /1\.With a horizontal rocker/);
    await session.page.waitForFunction(() => document.getElementById('screen-text').lang === 'en', null, WAIT);
    await switchTo(session.page, 'ru');
    await textMatching(/1\.C горизонтальным коромыслом/);
    await session.page.waitForFunction(() => document.getElementById('screen-text').lang === 'ru', null, WAIT);
    assert.equal(new URL(session.page.url()).search, '?lang=ru');
  });

  // A browser under LANG=C names its language "C"; the plot library stopped the whole page on it.
  test('a language the browser names by no valid tag gets the English page, its screens and its panel', async (t) => {
    if (session.skipping(t)) return;
    for (const named of ['C', '', 'x-unknown']) {
      await session.newContext();
      await session.context.addInitScript((named) => {
        Object.defineProperty(Navigator.prototype, 'language', { get: () => named });
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => [named] });
      }, named);
      await session.show(session.address());
      assert.equal(await session.page.evaluate(() => document.documentElement.lang), 'en', `"${named}"`);
      await textMatching(/CAM KINEMATICS/);
      await session.page.click('#show-lab');
      await session.page.waitForFunction(() => camsim.plotted() !== null, null, WAIT)
        .catch(() => assert.fail(`"${named}": no plot in the panel`));
      await session.close();
    }
  });

  // A screen that waits sleeps once its picture stands still; the switch pressed from the keyboard
  // (no pointer to wake it) still redraws its texts at once.
  test('the switch from the keyboard wakes a sleeping screen into the new language', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' });
    await pressFor('x', /1\.With a horizontal rocker/);
    await session.page.waitForFunction(() => camsim.sleeping, null, WAIT);
    const enter = async () => {
      await session.page.focus('#language');
      await session.page.keyboard.press('Enter');
    };
    await switchTo(session.page, 'ru', enter);
    await textMatching(/1\.C горизонтальным коромыслом/);
  });

  test('the panel\'s axis numbers in the page\'s language, whatever the browser\'s locale', async (t) => {
    if (session.skipping(t)) return;
    // The first experiment's still contact point: the axis spans ±0.1, in steps of a fraction.
    for (const [locale, query, comma] of [['ru-RU', '?lang=en', false], ['en-US', '?lang=ru', true]]) {
      await session.open({ locale }, query);
      await pressFor('x', /^ *1\./);
      await pressFor('1', /Fi=/);
      await session.page.click('#show-lab');
      await session.page.waitForFunction(() => {
        const ticks = camsim.plotted()?.ticks?.[1];
        return ticks && ticks.some((tick) => /\d[.,]\d/.test(tick));
      }, null, WAIT);
      const ticks = (await session.page.evaluate(() => camsim.plotted().ticks[1])).filter((tick) => /\d[.,]\d/.test(tick));
      for (const tick of ticks) assert.match(tick, comma ? /^−?-?\d+,\d+$/ : /^−?-?\d+\.\d+$/, `${locale} ${query}: ${tick}`);
      await session.close();
    }
  });

  test('the error summary the page gives to take away is in the page\'s language, its numbers with the point', async (t) => {
    if (session.skipping(t)) return;
    // A turn a second, so that a whole turn is soon recorded.
    await session.open({ locale: 'en-US', acceptDownloads: true }, '?lang=ru&dfi=360');
    await pressFor('x', /^ *1\./);
    await pressFor('1', /Fi=/);
    await session.page.click('#show-lab');
    await session.page.waitForFunction(() => /^Последний полный оборот/.test(document.getElementById('turn').textContent), null, WAIT);
    const [download] = await Promise.all([session.page.waitForEvent('download', WAIT), session.page.click('[data-download="summary"]')]);
    const lines = readFileSync(await download.path(), 'utf8').split('\n');
    assert.match(lines[0], /^сводка погрешностей: последний полный оборот, кадры с \d+ по \d+, отсчётов: \d+/);
    assert.equal(lines[1], 'величина   макс. |Δ|    ср. |Δ|');
    assert.match(lines[2], /^Xk +\d\.\d{4}e[-+]\d+ +\d\.\d{4}e[-+]\d+$/);
    // The panel's own table takes the same summary in English and gives its words in Russian, its
    // numbers with the decimal comma, as the axis has them.
    assert.equal(await session.page.locator('#errors th').first().textContent(), 'величина');
    const cells = await session.page.locator('#errors td:not(:first-child)').allTextContents();
    assert.ok(cells.length > 0, 'the panel\'s table has numbers');
    for (const cell of cells)
      assert.match(cell, /^\d,\d{4}e[-+]\d{2,}$/, 'a number of the panel\'s table');
  });

  // The app's one name in each language: the tab, the installed app and the desktop's entry.
  test('one name of the app per language in the tab, the manifest and the desktop entry', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' });
    const tabs = await session.page.evaluate(async () => {
      const { LANGUAGE_TABLES } = await import('./language.js');
      return Object.fromEntries(Object.entries(LANGUAGE_TABLES).map(([name, table]) => [name, table.tabTitle]));
    });
    const manifest = JSON.parse(readFileSync(join(ROOT, 'host/web/manifest.webmanifest'), 'utf8'));
    const desktop = readFileSync(join(ROOT, 'packaging/camsim.desktop'), 'utf8');
    const entry = (key) => new RegExp(`^${key.replace(/[[\]]/g, '\\$&')}=(.*)$`, 'm').exec(desktop)?.[1];
    assert.deepEqual({ ru: manifest.name, en: manifest.translations.en.name }, tabs, 'the manifest\'s names');
    assert.deepEqual({ ru: entry('Name[ru]'), en: entry('Name') }, tabs, 'the desktop entry\'s names');
    const html = readFileSync(join(ROOT, 'host/web/index.html'), 'utf8');
    assert.equal(/<title>(.*)<\/title>/.exec(html)[1], tabs[manifest.lang], 'the tab before the page\'s script');
  });

  // The link's box, shown before a switch, is shown again in the new words with the new address.
  test('the link shown before a switch: its words and its address\'s lang= follow the switch', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US', permissions: ['clipboard-read', 'clipboard-write'] });
    await session.page.click('#link');
    await session.page.waitForFunction(() => /^Link copied: /.test(document.getElementById('linked').textContent), null, WAIT);
    await switchTo(session.page, 'ru');
    await session.page.waitForFunction(() => /^Ссылка скопирована: .*[?&]lang=ru(&|$)/.test(document.getElementById('linked').textContent),
      null, WAIT).catch(async () => assert.fail(`the link's line reads ${await session.page.locator('#linked').textContent()}`));
    assert.match(await session.page.evaluate(() => navigator.clipboard.readText()), /[?&]lang=ru(&|$)/, 'the link copied');
  });

  test('the page\'s messages of the program are the programs\' translations', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ locale: 'en-US' });
    const tables = await session.page.evaluate(async () => {
      const { LANGUAGE_TABLES } = await import('./language.js');
      return Object.fromEntries(Object.entries(LANGUAGE_TABLES).map(([name, table]) => [name, table.messages]));
    });
    const catalogues = readdirSync(join(ROOT, 'po')).filter((file) => file.endsWith('.po'));
    assert.ok(catalogues.length > 0, 'no catalogue in po/');
    // The messages of the program that the page shows: those of the start values and the error
    // summary, but for the command line's own wrapping of a refusal and the refusal of a lang=
    // without a table (the page is English then).
    const notOnThePage = ['unknown name for --set: %s (%s)', 'bad value for --set: %s (%s)', 'lang is %s'];
    const shown = [...sources(join(ROOT, 'po', 'camsim.pot'))]
      .filter(([english, files]) => !notOnThePage.includes(english) && files.some((f) => /^(app\/start_values|report\/error_summary)\.cpp$/.test(f)))
      .map(([english]) => english);
    assert.ok(shown.length >= 10, `the page's messages in the template: ${shown.length}`);
    for (const file of catalogues) {
      const language = file.replace(/\.po$/, '');
      const translations = catalogue(join(ROOT, 'po', file));
      assert.ok(tables[language], `the page has no table for ${language}, whose messages the programs have`);
      for (const [english, translated] of Object.entries(tables[language]))
        assert.equal(translated, translations.get(english), `${language}: "${english}"`);
      for (const english of shown)
        assert.ok(english in tables[language], `${language}: the page's table lacks "${english}", which the page shows in English then`);
    }
  });
});
