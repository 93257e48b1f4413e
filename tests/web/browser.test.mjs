// The program in a real browser: Debian's chromium, driven by Playwright, loads the page from a
// local server; the canvas is checked through screenshots, and the title and menu against the
// pictures that camsim-replay makes of the same keys.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../host/web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const VIEWPORT = { width: 1000, height: 600 };
const PIXEL_RATIO = 1.5;
const YELLOW = [0xff, 0xff, 0x55];
const WHITE = [0xff, 0xff, 0xff];
// The cam window and the return hint of the help overlay, in page pixels.
const CAM_WINDOW = { x: 300, y: 10, width: 321, height: 331 };
const RETURN_HINT = { x: 392, y: 320, width: 216, height: 8 };

function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

function replayPng(keys) {
  const folder = mkdtempSync(join(tmpdir(), 'camsim-replay-'));
  const file = join(folder, 'page.png');
  try {
    execFileSync(REPLAY, ['--keys', keys, '--png', file], { stdio: ['ignore', 'ignore', 'pipe'] });
    return readFileSync(file).toString('base64');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

let server;
let context;
let page;
let profile;
let cannotStart = null;
let toldSkip = false;

before(async () => {
  server = await serve(WEB);
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) {
    cannotStart = 'no chromium on PATH';
    return;
  }
  profile = mkdtempSync(join(tmpdir(), 'camsim-chromium-'));
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath,
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
      viewport: VIEWPORT,
      deviceScaleFactor: PIXEL_RATIO,
      timeout: 60000,
    });
  } catch (error) {
    cannotStart = `chromium (${executablePath}) cannot start: ${error.message.split('\n')[0]}`;
    return;
  }
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.camsim && camsim.status === 'running' && camsim.presents > 0,
    null, { timeout: 30000 });
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// The canvas as the screen shows it, as a PNG in base64.
async function screenshot() {
  return (await page.locator('#screen').screenshot()).toString('base64');
}

// Runs in the page: decodes PNGs and compares pictures there, where the browser decodes them.
async function inPage(fn, ...args) {
  return page.evaluate(
    async ([source, args]) => {
      const decode = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(bitmap, 0, 0);
        return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      return new Function('decode', `return (${source})`)(decode)(...args);
    },
    [fn.toString(), args]);
}

// Pixels that differ between the presented page and a 640 × 350 PNG.
function differencesFromPresented(pngBase64) {
  return inPage(async (png) => {
    const expected = await decode(png);
    const shown = camsim.presentedImage();
    if (expected.width !== shown.width || expected.height !== shown.height) return -1;
    let differing = 0;
    for (let i = 0; i < shown.data.length; i += 4)
      if (shown.data[i] !== expected.data[i] || shown.data[i + 1] !== expected.data[i + 1] ||
          shown.data[i + 2] !== expected.data[i + 2]) differing += 1;
    return differing;
  }, pngBase64);
}

// Samples a screenshot at the centres of the page's pixels whose neighbourhood has one colour in
// the 640 × 350 PNG (there the scaling cannot blend) and counts those of another colour.
function screenshotDifferences(shotBase64, pngBase64) {
  return inPage(async (shot, png) => {
    const screen = await decode(shot);
    const expected = await decode(png);
    const colour = (img, x, y) => (y * img.width + x) * 4;
    let differing = 0, sampled = 0;
    for (let y = 1; y < 349; ++y)
      for (let x = 1; x < 639; ++x) {
        const at = colour(expected, x, y);
        let uniform = true;
        for (let dy = -1; dy <= 1 && uniform; ++dy)
          for (let dx = -1; dx <= 1 && uniform; ++dx) {
            const other = colour(expected, x + dx, y + dy);
            for (let c = 0; c < 3; ++c) if (expected.data[other + c] !== expected.data[at + c]) uniform = false;
          }
        if (!uniform) continue;
        sampled += 1;
        const sx = Math.floor((x + 0.5) * screen.width / 640), sy = Math.floor((y + 0.5) * screen.height / 350);
        const got = colour(screen, sx, sy);
        for (let c = 0; c < 3; ++c)
          if (Math.abs(screen.data[got + c] - expected.data[at + c]) > 2) {
            differing += 1;
            break;
          }
      }
    return { differing, sampled };
  }, shotBase64, pngBase64);
}

// The share of a screenshot's pixels within a page rectangle that have a colour.
function colourShare(shotBase64, rgb, rect = { x: 0, y: 0, width: 640, height: 350 }) {
  return inPage(async (shot, rgb, rect) => {
    const img = await decode(shot);
    const x0 = Math.floor(rect.x * img.width / 640), x1 = Math.ceil((rect.x + rect.width) * img.width / 640);
    const y0 = Math.floor(rect.y * img.height / 350), y1 = Math.ceil((rect.y + rect.height) * img.height / 350);
    let hits = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) {
        const at = (y * img.width + x) * 4;
        if (Math.abs(img.data[at] - rgb[0]) <= 8 && Math.abs(img.data[at + 1] - rgb[1]) <= 8 &&
            Math.abs(img.data[at + 2] - rgb[2]) <= 8) hits += 1;
      }
    return hits / ((x1 - x0) * (y1 - y0));
  }, shotBase64, rgb, rect);
}

// Whether two screenshots differ inside a page rectangle.
function differIn(shotA, shotB, rect) {
  return inPage(async (a, b, rect) => {
    const [one, two] = [await decode(a), await decode(b)];
    const x0 = Math.floor(rect.x * one.width / 640), x1 = Math.ceil((rect.x + rect.width) * one.width / 640);
    const y0 = Math.floor(rect.y * one.height / 350), y1 = Math.ceil((rect.y + rect.height) * one.height / 350);
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x)
        for (let c = 0; c < 3; ++c) if (one.data[(y * one.width + x) * 4 + c] !== two.data[(y * two.width + x) * 4 + c]) return true;
    return false;
  }, shotA, shotB, rect);
}

// Lets the program poll the keys a number of times (one poll per frame of the simulation).
async function waitForPolls(count) {
  const target = (await page.evaluate(() => camsim.polls)) + count;
  await page.waitForFunction((n) => camsim.polls >= n, target, { timeout: 10000 });
}

async function press(key) {
  await page.keyboard.press(key);
  await waitForPolls(3);
}

describe('the program in a browser', () => {
  const skipping = (t) => {
    if (!cannotStart) return false;
    t.skip(`browser test skipped: ${cannotStart}`);
    if (!toldSkip) console.error(`camsim browser test SKIPPED: ${cannotStart}`);
    toldSkip = true;
    return true;
  };
  let titleShot;

  test('the page: a 4:3 canvas fitted to the window, device pixels behind it, keyboard focus', async (t) => {
    if (skipping(t)) return;
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, backing: [canvas.width, canvas.height],
        focused: document.activeElement === canvas };
    });
    assert.equal(layout.height, VIEWPORT.height);
    assert.ok(Math.abs(layout.width - VIEWPORT.height * 4 / 3) < 0.5, `width ${layout.width}`);
    assert.deepEqual(layout.backing, [Math.round(layout.width * PIXEL_RATIO), VIEWPORT.height * PIXEL_RATIO]);
    assert.ok(layout.focused, 'the canvas has the keyboard focus on load');
  });

  test('keys: characters as code page 866 bytes, other keys as a zero byte and a scan code', async (t) => {
    if (skipping(t)) return;
    const cases = [
      ['m', [0x6d]], ['M', [0x4d]], [' ', [0x20]], ['+', [0x2b]], ['ы', [0xeb]], ['Я', [0x9f]], ['ё', [0xf1]],
      ['Enter', [13]], ['Escape', [27]], ['ArrowUp', [0, 0x48]], ['PageDown', [0, 0x51]], ['Delete', [0, 0x53]],
      ['F1', [0, 0x3b]], ['F10', [0, 0x44]], ['F12', [0, 0x86]],
      ['Shift', null], ['Dead', null], ['€', null], ['F13', null],
    ];
    const got = await page.evaluate((keys) => keys.map((k) => camsim.keyBytes(k)), cases.map(([key]) => key));
    cases.forEach(([key, bytes], i) => assert.deepEqual(got[i], bytes, `key ${JSON.stringify(key)}`));
  });

  test('the title: yellow on black, the same pixels as camsim-replay', async (t) => {
    if (skipping(t)) return;
    titleShot = await screenshot();
    assert.ok((await colourShare(titleShot, YELLOW)) > 0.005, 'yellow text and frame on the title');
    const replay = replayPng('');
    assert.equal(await differencesFromPresented(replay), 0, 'presented page equals the replay');
    const shown = await screenshotDifferences(titleShot, replay);
    assert.ok(shown.sampled > 100000, `${shown.sampled} pixels sampled`);
    assert.equal(shown.differing, 0, 'the canvas shows the replay picture');
  });

  test('the menu after a key, the same pixels as camsim-replay', async (t) => {
    if (skipping(t)) return;
    await press('x');
    const shot = await screenshot();
    assert.ok(await differIn(titleShot, shot, { x: 0, y: 0, width: 640, height: 350 }), 'the menu replaced the title');
    assert.ok((await colourShare(shot, YELLOW)) > 0.005, 'yellow menu');
    const replay = replayPng('x');
    assert.equal(await differencesFromPresented(replay), 0, 'presented page equals the replay');
    assert.equal((await screenshotDifferences(shot, replay)).differing, 0, 'the canvas shows the replay picture');
  });

  test('after "1" the cam window moves, at the reported frame time', async (t) => {
    if (skipping(t)) return;
    await press('1');
    await waitForPolls(60);
    const first = await screenshot();
    await waitForPolls(10);
    const second = await screenshot();
    assert.ok(await differIn(first, second, CAM_WINDOW), 'the cam window changed between two screenshots');
    const stats = await page.evaluate(() => camsim.frameStats(60));
    assert.ok(stats.count >= 60);
    t.diagnostic(`one frame in the browser: mean ${stats.mean.toFixed(2)} ms, median ${stats.median.toFixed(2)} ms, ` +
      `95th percentile ${stats.p95.toFixed(2)} ms, max ${stats.max.toFixed(2)} ms (goal: at most 4 ms)`);
  });

  test('the page neither scrolls nor acts on the keys the program takes', async (t) => {
    if (skipping(t)) return;
    await page.evaluate(() => {
      window.unhandledKeys = [];
      window.addEventListener('keydown', (e) => { if (!e.defaultPrevented) unhandledKeys.push(e.key); });
    });
    for (const key of ['ArrowDown', 'PageDown', 'End', 'ArrowUp']) await page.keyboard.press(key);
    await waitForPolls(2);
    assert.deepEqual(await page.evaluate(() => [window.unhandledKeys, window.scrollY]), [[], 0]);
  });

  test('after "h" the overlay labels the frozen picture; Space runs the frames again', async (t) => {
    if (skipping(t)) return;
    await press('h');
    const frozen = await screenshot();
    assert.ok((await colourShare(frozen, WHITE, RETURN_HINT)) > 0.1, 'the white return hint');
    await waitForPolls(5);
    assert.ok(!(await differIn(frozen, await screenshot(), CAM_WINDOW)), 'the picture stands still');
    await press(' ');
    await waitForPolls(10);
    const first = await screenshot();
    await waitForPolls(10);
    const second = await screenshot();
    assert.ok(await differIn(first, second, CAM_WINDOW), 'the frames run again');
    assert.ok((await colourShare(second, WHITE, RETURN_HINT)) < 0.05, 'the labels are gone');
  });

  test('after "q" the page says that the program has ended and starts it again', async (t) => {
    if (skipping(t)) return;
    await page.keyboard.press('q');
    await page.waitForFunction(() => camsim.status === 'ended', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => camsim.exitStatus), 0);
    assert.match(await page.locator('#notice').innerText(), /The program has ended/);
    const litPixels = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit += 1;
      return lit;
    });
    assert.equal(litPixels, 0, 'the canvas is cleared');
    await page.locator('#restart').click();
    await page.waitForFunction(() => camsim.status === 'running' && camsim.presents > 0, null, { timeout: 30000 });
    assert.equal(await differencesFromPresented(replayPng('')), 0, 'the title again');
    assert.ok(await page.evaluate(() => document.activeElement === document.getElementById('screen')));
    await press('x');
    await page.keyboard.press('4');
    await page.waitForFunction(() => camsim.status === 'ended', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => camsim.exitStatus), 0, 'menu item 4 ends the program');
  });
});
