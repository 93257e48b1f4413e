// The page in each of the three engines (tests/web/engines.mjs): the screens' pixels against
// camsim-replay's, and every frame of a run on a fixed clock; the keys and the canvas against the
// program's shown page; the controls, the link's box and the browser's language; the exact-motion
// panel, also on a phone, with the star, the start-up and values near the largest double; the one
// file from a disk, the served page offline, and the run's files. Each engine's result and time
// are printed at its end; an engine that cannot start here has its tests skipped with the reason.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { digestOf } from '../../host/web/picture_digest.js';
import { serve } from '../../host/web/serve.mjs';
import { DriverHang, ENGINES, launchEngine } from './engines.mjs';
import { switchTo } from './languages.mjs';
import { assertStarAsModelled } from './star_model.mjs';
import { canvasAgainstProgram, differencesFrom, firstDifference, replayFrames, replayPng } from './pictures.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const SINGLE = process.env.CAMSIM_SINGLE || '';
const DESKTOP = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844, phone: true };
// The first picture takes the longest: the program and its module are compiled.
const START_MS = 30000, WAIT_MS = 10000, EXACT_MS = 30000;
const SKIPPED = Symbol('skipped');

function replay(args) {
  return execFileSync(REPLAY, args, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, LC_ALL: 'C' } });
}

// Resolves to the page function's value once it is truthy (polled in the page, bounded by
// timeout); fails naming what it waited for. The check changes nothing, so a wait whose answer
// WebKitWebDriver lost ("Could not parse script result", in about one run in six while a fixed run
// hurries its frames) is waited again, a few times.
const LOST_ANSWERS = 3;
async function waitIn(page, what, fn, arg = null, timeout = WAIT_MS) {
  for (let lost = 0; ; ++lost) {
    try {
      return await waitOnce(page, what, fn, arg, timeout);
    } catch (error) {
      if (!(error instanceof DriverHang && /Could not parse script result/.test(error.message)) || lost === LOST_ANSWERS) throw error;
    }
  }
}

async function waitOnce(page, what, fn, arg, timeout) {
  const found = await page.evaluate(async ({ fn, arg, timeout }) => {
    const check = new Function(`return (${fn})`)();
    const until = performance.now() + timeout;
    for (;;) {
      let value = null;
      try {
        value = await check(arg);
      } catch {
        // not yet there
      }
      if (value) return { value };
      if (performance.now() > until) return { timedOut: true };
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }, { fn: fn.toString(), arg, timeout });
  if (found.timedOut) assert.fail(`waited ${timeout / 1000} s for ${what}`);
  return found.value;
}

const firstPicture = (page) => waitIn(page, 'the program\'s first picture',
  () => window.camsim && camsim.status === 'running' && camsim.presents > 0, null, START_MS);

// A key, and the screen's text it leads to.
async function pressFor(page, key, pattern) {
  await page.press(key);
  return waitIn(page, `"${key}" to lead to ${pattern}`, (source) => new RegExp(source, 'm').test(camsim.screenText() || ''),
    pattern.source);
}

// The files the page saves are caught as it hands them to the browser: { name, size, head }, head
// the first line of a text or the first bytes of a picture.
function catchFiles(page) {
  return page.evaluate(() => {
    window.caughtFiles = [];
    HTMLAnchorElement.prototype.click = function () {
      const name = this.download;
      fetch(this.href).then((r) => r.arrayBuffer()).then((buffer) => {
        const bytes = new Uint8Array(buffer);
        const head = name.endsWith('.png') ? Array.from(bytes.slice(0, 8)).join(' ') : new TextDecoder().decode(bytes).split('\n')[0];
        caughtFiles.push({ name, size: bytes.length, head });
      });
    };
    return true;
  });
}

// A run on the fixed clock: the keys as [frame, key] (frame 0: at once), the same run as
// camsim-replay's arguments, and the page's run of it. At 1/60 s a poll the clock's hundredths
// fall on both sides of whole ones, which the clock's rule must round alike.
const FRAME_TIME = 1 / 60;
const SCRIPT_NAMES = { ' ': 'space' };
const replayScript = (keys) => keys.map(([frame, key]) => `${frame ? `${frame}:` : ''}${SCRIPT_NAMES[key] ?? key}`).join(' ');
const replayArgs = (keys, frames, language) => ['--keys', replayScript(keys), '--frame-time', String(FRAME_TIME),
  '--frames', String(frames), '--lang', language];
// The run is started by one call and waited for by others: WebKitWebDriver, given one script that
// waited for the whole run, answered "Could not parse script result" or not at all in 2 of 6 runs.
async function runOnFixedClock(page, keys, frames = 0) {
  await page.evaluate(({ keys, frameTime, frames }) => {
    window.fixedRunDigests = null;
    camsim.runOnFixedClock({ keys: keys.map(([frame, key]) => ({ frame, key })), frameTime, frames })
      .then((digests) => { window.fixedRunDigests = digests; });
  }, { keys, frameTime: FRAME_TIME, frames });
  return waitIn(page, `the fixed run's ${frames} frames`, () => window.fixedRunDigests, null, START_MS);
}

// Both profiles, each with the next parameter, a raised value and the other graphs; the trochoid
// from frame 120 to 240.
const BOTH_PROFILES = [[0, 'x'], [0, '1'], [20, '+'], [40, ' '], [60, '+'], [80, 'g'], [120, '5'], [150, '+'], [170, ' '],
  [190, '+'], [210, 'g'], [240, '5'], [260, '+']];
const FIXED_FRAMES = 300;
let bothProfilesReplayed = null;  // camsim-replay's digests of that run, taken once for every engine

const exactShown = (page, what) => waitIn(page, what, () => camsim.plotted()?.exactFor && camsim.plotted(), null, EXACT_MS);

// The four files of a run, each caught with its name and head, as camsim-replay writes its kind.
async function assertFiles(page, what) {
  await catchFiles(page);
  for (const kind of ['screen', 'history', 'exact', 'summary']) await page.click(`[data-download="${kind}"]`);
  const files = await waitIn(page, `${what}: the four files`, () => caughtFiles.length === 4 && caughtFiles, null, EXACT_MS);
  const byKind = Object.fromEntries(files.map((file) => [file.name.replace(/^.*-(\w+)\.\w+$/, '$1'), file]));
  const heads = {
    screen: '137 80 78 71 13 10 26 10',
    history: replay(['--keys', 'x 1', '--frames', '2', '--history', '-']).toString().split('\n')[0],
    exact: replay(['--keys', 'x 1', '--frames', '2', '--exact', '-']).toString().split('\n')[0],
  };
  for (const [kind, head] of Object.entries(heads)) assert.equal(byKind[kind]?.head, head, `${what}: the ${kind} file`);
  assert.match(byKind.summary?.head ?? '', /^error summary: /, `${what}: the summary`);
}

for (const name of ENGINES) {
  describe(`in ${name}`, () => {
    let engine = null, server = null, page = null;
    const results = { passed: 0, failed: 0 };
    let started = null;
    before(async () => {
      started = Date.now();
      server = await serve(WEB);
      engine = await launchEngine(name);
    });
    after(async () => {
      await page?.close().catch(() => {});
      if (engine && !engine.cannotStart) await engine.close();
      server?.close();
      const seconds = ((Date.now() - started) / 1000).toFixed(0);
      console.log(engine?.cannotStart ? `camsim engine ${name}: SKIPPED (${engine.cannotStart})`
        : `camsim engine ${name} (${engine.version}): ${results.passed} passed, ${results.failed} failed in ${seconds} s`);
    });
    const served = (query = '') => `http://127.0.0.1:${server.address().port}/${query}`;
    // A test of the engine: skipped when it cannot start, counted for its line at the end.
    // A driver that hung or lost an answer is started afresh and the test run once more, at most
    // twice (under a heavy load WebKitWebDriver has hung again on the test's first retry), each said
    // in its diagnostics; every assertion must then hold as at the first try.
    const DRIVER_RETRIES = 2;
    const runRetried = async (t, body) => {
      for (let retry = 0; ; ++retry) {
        try {
          return await body(t);
        } catch (error) {
          if (!(error instanceof DriverHang) || retry === DRIVER_RETRIES) throw error;
          t.diagnostic(`${error.message}: ${name} started afresh, the test once more`);
          page = null;
          await engine.close().catch(() => {});
          engine = await launchEngine(name);
          if (engine.cannotStart) throw new Error(`${name} cannot start again: ${engine.cannotStart}`);
        }
      }
    };
    const engineTest = (title, body) => test(title, async (t) => {
      if (engine.cannotStart) return t.skip(engine.cannotStart);
      try {
        if (await runRetried(t, body) !== SKIPPED) results.passed += 1;
      } catch (error) {
        results.failed += 1;
        throw error;
      } finally {
        await page?.close().catch(() => {});
        page = null;
      }
    });
    const open = async (url, options = DESKTOP) => {
      page = await engine.open(url, options);
      await firstPicture(page);
      return page;
    };

    engineTest('the title, the menu, the help and about pages: camsim-replay\'s pixels, also after a switch', async () => {
      await open(served('?lang=en'));
      for (const [key, keys, pattern] of [[null, '', /CAM KINEMATICS/], ['x', 'x', /1\.With/], ['3', 'x 3', /Screen windows/],
        ['0', 'x', /1\.With/], ['2', 'x 2', /Cam kinematics program/]]) {
        if (key) await pressFor(page, key, pattern);
        const { count, first } = await differencesFrom(page, replayPng(keys, ['--lang', 'en']), WAIT_MS);
        assert.equal(count, 0, `after "${keys}": ${count} pixels differ, the first at ${first}`);
      }
      await switchTo(page, 'ru');
      const { count, first } = await differencesFrom(page, replayPng('x 2', ['--lang', 'ru']), WAIT_MS);
      assert.equal(count, 0, `the about page switched to Russian: ${count} pixels differ, the first at ${first}`);
    });

    // Chromium and Firefox are told en-US, WebKit runs under C.UTF-8 and says "C"; where a script can
    // name the browser's language before the page's own, also by no valid language tag.
    engineTest('in the browser\'s own language, and in one named by no valid tag, the page is English, its screens and its panel too', async (t) => {
      const named = engine.setsLanguage ? [undefined, 'C', '', 'x-unknown'] : [undefined];
      if (!engine.setsLanguage) t.diagnostic(`${name}: no script runs before the page's own here; only the engine's own language`);
      for (const language of named) {
        const what = language === undefined ? 'the browser\'s own language' : `the language ${JSON.stringify(language)}`;
        await open(served(), { ...DESKTOP, language }).catch((error) => assert.fail(`${what}: ${error.message}`));
        const found = await page.evaluate(() => ({ browser: navigator.language, page: document.documentElement.lang }));
        t.diagnostic(`${what}: the browser says ${JSON.stringify(found.browser)}`);
        assert.equal(found.page, 'en', what);
        await waitIn(page, `${what}: the English title`, () => /CAM KINEMATICS/.test(camsim.screenText()));
        await page.click('#show-lab');
        await waitIn(page, `${what}: the panel's plot`, () => camsim.plotted() !== null);
        await page.close();
        page = null;
      }
    });

    engineTest('keys reach the program; the canvas shows its shown page at every frame', async () => {
      await open(served('?lang=en'));
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      const numbers = () => page.evaluate(() => camsim.stateNumbers(['paramIndex', 'graphMode', 'profile', 'dfi']));
      const start = await numbers();
      for (const [key, field] of [['Space', 'paramIndex'], ['g', 'graphMode'], ['5', 'profile']]) {
        await page.press(key);
        await waitIn(page, `"${key}" to change ${field}`, ([field, was]) => camsim.stateNumbers([field])[field] !== was,
          [field, start[field]]);
      }
      assert.equal(await canvasAgainstProgram(page, 60), null);
    });

    engineTest('the buttons give the keys back to the picture; the link\'s box closes on Escape, the picture\'s size kept', async () => {
      await open(served('?lang=en'));
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      const index = () => page.evaluate(() => camsim.stateNumbers(['paramIndex']).paramIndex);
      const size = () => page.evaluate(() => `${document.getElementById('screen').getBoundingClientRect().width}`);
      const picture = await size();
      // The keys and the panel shown and hidden again (a download between, caught), then the box
      // opened last, for Escape to close.
      await catchFiles(page);
      for (const control of ['#show-keys', '#show-keys', '#show-lab', '[data-download="history"]', '#show-lab', '#language', '#link']) {
        await page.click(control);
        const chosen = await index();
        await page.press('Space');
        await waitIn(page, `Space after ${control}`, (chosen) => camsim.stateNumbers(['paramIndex']).paramIndex !== chosen, chosen);
      }
      // The box shows once the clipboard has answered.
      await waitIn(page, 'the link\'s box shown', () => !document.getElementById('link-box').hidden);
      assert.equal(await size(), picture, 'the picture with the link\'s box shown');
      await page.press('Escape');
      await waitIn(page, 'the box closed by Escape', () => document.getElementById('link-box').hidden);
      assert.equal(await size(), picture, 'the picture after the box');
      await page.press('q');
      await waitIn(page, '"q" to end the program', () => camsim.status === 'ended');
    });

    // The digests name the first frame that differs; the run once more to it gives its first pixel.
    engineTest('on a fixed clock every frame shows camsim-replay\'s picture of it, over both profiles with Space, "+", "5" and "g"', async (t) => {
      await open(served('?lang=en'));
      bothProfilesReplayed ??= replayFrames(replayArgs(BOTH_PROFILES, FIXED_FRAMES, 'en'));
      // Started over programs that run: one at the browser's frames, and a fixed run in its frames;
      // each must stay asleep after.
      await runOnFixedClock(page, BOTH_PROFILES.slice(0, 2), 5);
      await page.evaluate((keys) => { camsim.runOnFixedClock({ keys, frameTime: 1, frames: 1000 }); },
        BOTH_PROFILES.map(([frame, key]) => ({ frame, key })));
      const started = Date.now();
      const digests = await runOnFixedClock(page, BOTH_PROFILES, FIXED_FRAMES);
      t.diagnostic(`${digests.length} frames of ${FRAME_TIME.toFixed(4)} s in ${((Date.now() - started) / 1000).toFixed(1)} s`);
      const expected = (await bothProfilesReplayed).digests;
      assert.equal(expected.length, FIXED_FRAMES, 'camsim-replay\'s frames');
      // The cam turns: a digest that told no two pictures apart would let every frame pass.
      assert.ok(new Set(expected).size > FIXED_FRAMES / 2, `${new Set(expected).size} different pictures in ${FIXED_FRAMES} frames`);
      assert.equal(digests.length, FIXED_FRAMES, 'the page\'s frames');
      // The last frame's picture, kept for a failure's first pixel, is the one its digest names.
      const lastShown = () => page.evaluate(() => camsim.fixedRunPicture()).then((text) => Buffer.from(text, 'base64'));
      assert.equal(digestOf(await lastShown()), digests.at(-1), 'the kept picture of the last frame');
      const frame = digests.findIndex((digest, i) => digest !== expected[i]) + 1;
      if (frame === 0) return;
      await runOnFixedClock(page, BOTH_PROFILES, frame);
      const shown = await lastShown();
      const { kept } = await replayFrames(replayArgs(BOTH_PROFILES, frame, 'en'), frame);
      const pixel = firstDifference(shown, kept);
      assert.fail(`frame ${frame} of ${FIXED_FRAMES} differs from camsim-replay's ${pixel ? `first at ${pixel}`
        : 'by its digest, and the same run once more to it shows camsim-replay\'s picture: the page\'s run differs from one time to the next'}`);
    });

    // The overlay is drawn over a frozen frame: on the fixed clock it is camsim-replay's frame, and
    // its words and the frame's are all redrawn in the new language.
    engineTest('the help overlay switched to English: camsim-replay\'s picture in English', async () => {
      const keys = [[0, 'x'], [0, '1'], [10, 'h']];
      await open(served('?lang=ru'));
      await runOnFixedClock(page, keys);
      await waitIn(page, 'the overlay', () => /Для возврата нажмите пробел/.test(camsim.screenText()));
      // Asleep, as it is once its picture stands: the switch must wake it to redraw.
      await waitIn(page, 'the overlay asleep', () => camsim.sleeping);
      for (const language of ['ru', 'en']) {
        if (language !== 'ru') await switchTo(page, language);
        const { count, first } = await differencesFrom(page, replayPng(replayScript(keys), ['--frame-time', String(FRAME_TIME), '--lang', language]), WAIT_MS);
        assert.equal(count, 0, `the overlay in ${language}: ${count} pixels differ, the first at ${first}`);
      }
    });

    // What of the phone the engine gives: its window as the page finds it, touch or clicks.
    const phoneSaid = async (t) => {
      const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
      t.diagnostic(page.touch ? `a ${width} × ${height} touch screen`
        : `${name} emulates no touch screen: a ${width} × ${height} window (${PHONE.width} × ${PHONE.height} asked), clicks for the taps`);
    };

    engineTest('on a phone the link\'s box closes by its close button and by a tap outside it, the picture\'s size kept', async (t) => {
      await open(served('?lang=en'), PHONE);
      await phoneSaid(t);
      const size = () => page.evaluate(() => `${document.getElementById('screen').getBoundingClientRect().width}`);
      const picture = await size();
      for (const [how, close] of [['its close button', () => page.tap('#link-close')], ['a tap outside it', () => page.tapAt(2, 2)]]) {
        await page.tap('#link');
        await waitIn(page, 'the link\'s box', () => !document.getElementById('link-box').hidden);
        assert.equal(await size(), picture, 'the picture with the box shown');
        await close();
        await waitIn(page, `the box closed by ${how}`, () => document.getElementById('link-box').hidden);
        assert.equal(await size(), picture, `the picture after ${how}`);
      }
    });

    // Under the picture, the panel lands at the window's top; a download leaves the page where it is.
    engineTest('on a phone "Exact motion" brings the panel to the window\'s top; a tap on a download keeps the scroll', async (t) => {
      await open(served('?lang=en&M=3&N=1.5'), PHONE);
      await phoneSaid(t);
      await page.tap('#show-lab');
      const landed = await waitIn(page, 'the panel at the window\'s top', () => {
        const top = document.getElementById('lab').getBoundingClientRect().top;
        const picture = document.getElementById('screen').getBoundingClientRect().top;
        return document.body.classList.contains('lab-under') && Math.abs(top) <= 1 && { top, picture };
      });
      t.diagnostic(`the panel's top at ${landed.top} px, the picture's at ${landed.picture} px`);
      assert.ok(landed.picture < 0, `the page scrolled to the panel: the picture's top at ${landed.picture} px`);
      await exactShown(page, 'the exact curves');
      await catchFiles(page);
      // The button in view, and the page's scroll the same over a few frames before the tap. The
      // page's body scrolls, or its document.
      const scrolled = () => page.evaluate(() => `${document.body.scrollTop} ${document.scrollingElement.scrollTop}`);
      await page.evaluate(async () => {
        document.querySelector('[data-download="history"]').scrollIntoView({ block: 'center' });
        const read = () => `${document.body.scrollTop} ${document.scrollingElement.scrollTop}`;
        const until = performance.now() + 5000;
        for (let same = 0, last = read(); same < 5 && performance.now() < until;) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
          same = read() === last ? same + 1 : 0;
          last = read();
        }
        return true;
      });
      const before = await scrolled();
      await page.tap('[data-download="history"]');
      await waitIn(page, 'the history file', () => caughtFiles.length === 1);
      assert.equal(await scrolled(), before, 'the page\'s scroll after the download');
    });

    engineTest('the panel shows the exact curves of the shown mechanism, the trochoid\'s soon after a key, the previous ones dimmed meanwhile', async (t) => {
      // At 120 degrees a second the table of the last whole turn comes within a few seconds.
      await open(served('?lang=en&profile=1&M=3&N=1.5&dfi=120'));
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      await page.click('#show-lab');
      const first = await exactShown(page, 'the exact curves');
      assert.equal(first.exactFor.profile, 1);
      await waitIn(page, 'a whole turn in the table', () => !document.getElementById('errors').hidden &&
        document.getElementById('errors').rows.length > 1, null, EXACT_MS);
      // "+" raises dfi (the parameter chosen at the start): the time until the new curves are drawn;
      // meanwhile, at every animation frame, the table's top and whether the previous curves are drawn
      // dimmed.
      const times = [];
      for (let i = 0; i < 3; ++i) {
        const dfi = await page.evaluate(() => camsim.stateNumbers(['dfi']).dfi);
        const started = await page.evaluate((dfi) => {
          const seen = window.whileComputed = { tops: new Set(), dimmed: 0 };
          const look = () => {
            seen.tops.add(document.getElementById('errors').getBoundingClientRect().top);
            if (camsim.plotted().dimmedFor?.dfi === dfi) seen.dimmed += 1;
            if (!(camsim.plotted().exactFor?.dfi > dfi)) requestAnimationFrame(look);
          };
          look();
          return performance.now();
        }, dfi);
        await page.press('+');
        const at = await waitIn(page, 'the curves after "+"',
          (dfi) => camsim.plotted()?.exactFor?.dfi > dfi && performance.now(), dfi, EXACT_MS);
        times.push(Math.round(at - started));
        const seen = await page.evaluate(() => ({ tops: [...whileComputed.tops], dimmed: whileComputed.dimmed }));
        assert.equal(seen.tops.length, 1, `after "+" number ${i + 1} the table's top: ${seen.tops.join(', ')}`);
        assert.ok(seen.dimmed > 0, `after "+" number ${i + 1} the previous curves not drawn dimmed while the new ones came`);
      }
      t.diagnostic(`the trochoid's exact curves after "+": ${times.join(', ')} ms (goal: within 300 ms)`);
    });

    engineTest('the panel of a class: the star\'s exact motion, the start-up left out, values near the largest double, the link after a switch', async () => {
      // The star (at 30 degrees a second a turn after the start-up takes 12 s, so the start-up is
      // still said): a gap at each of the five jumps its note names, the model's velocity elsewhere.
      await open(served('?lang=en&profile=1&M=4&N=4&dfi=30'));
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      await page.click('#show-lab');
      const star = await waitIn(page, 'the star\'s exact curves and their note', () => {
        const plotted = camsim.plotted();
        return plotted?.exactFor && /^At /.test(plotted.note) && plotted;
      }, null, EXACT_MS);
      assert.match(star.note, /^At (\d+°(, )?){5} the contact jumps from one point of the profile to another\./, 'the star\'s note');
      assertStarAsModelled(star, 30, 'the star');
      // The start-up's 20 frames, once they are all there.
      await waitIn(page, 'the start-up said', () => /not yet made a whole turn after the start-up \(frames 1 to 2\d, whose estimates/
        .test(document.getElementById('turn').textContent));

      // The link's box before a switch, in the new words and with lang= after it.
      await page.click('#link');
      await waitIn(page, 'the link\'s line', () => /^Link( copied)?: /.test(document.getElementById('linked').textContent));
      await switchTo(page, 'ru');
      await waitIn(page, 'the link\'s line in Russian with lang=ru',
        () => /^Ссылка( скопирована)?: .*[?&]lang=ru(&|$)/.test(document.getElementById('linked').textContent));
      await page.close();

      // The cam's centre at the largest double: a finite range, a few ticks, and the frames go on.
      await open(served('?lang=en&profile=1&M=5&N=4.999999999999999e-06&BettaC=1.7976931348623157e%2B308&dfi=179'));
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      await page.click('#show-lab');
      for (let i = 0; i < 5; ++i) await page.press('+');
      const huge = await exactShown(page, 'the curves of values near the largest double');
      const [low, high] = huge.range;
      assert.ok(Number.isFinite(low) && Number.isFinite(high) && low < high && Number.isFinite(high - low), `the range ${low} … ${high}`);
      assert.ok(huge.ticks[1].length <= 11, `${huge.ticks[1].length} ticks`);
      const polls = await page.evaluate(() => camsim.polls);
      await waitIn(page, 'the program\'s frames to go on with the panel shown', (polls) => camsim.polls >= polls + 60, polls);
    });

    engineTest('the one file from a disk runs, computes the exact motion and gives the run\'s files', async (t) => {
      if (!SINGLE || !statSync(SINGLE, { throwIfNoEntry: false })) {
        t.skip(`no one file at "${SINGLE}" (make web-single)`);
        return SKIPPED;
      }
      await open(`${pathToFileURL(SINGLE).href}?lang=en&dfi=360`);
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      await page.click('#show-lab');
      await exactShown(page, 'the exact curves from a disk');
      await waitIn(page, 'a whole turn', () => /Last whole turn/.test(document.getElementById('turn').textContent), null, EXACT_MS);
      await assertFiles(page, 'from a disk');
    });

    engineTest('the served page offline after one visit: it runs, computes the exact motion, gives the files', async () => {
      const own = await serve(WEB);
      try {
        await open(`http://127.0.0.1:${own.address().port}/?lang=en&dfi=360`);
        await waitIn(page, 'the service worker to keep the page',
          async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated', null, EXACT_MS);
      } finally {
        own.close();
        own.closeAllConnections?.();
      }
      await page.reload();
      await firstPicture(page);
      await waitIn(page, 'the page served by its worker', () => navigator.serviceWorker.controller !== null);
      await pressFor(page, 'x', /1\.With/);
      await pressFor(page, '1', /Fi=/);
      await page.click('#show-lab');
      await exactShown(page, 'the exact curves offline');
      await waitIn(page, 'a whole turn', () => /Last whole turn/.test(document.getElementById('turn').textContent), null, EXACT_MS);
      await assertFiles(page, 'offline');
    });
  });
}
