// The program in a real browser: Debian's chromium, driven by Playwright, loads the page from a
// local server, on a desktop and on a phone's touch screen; the canvas is checked through
// screenshots, and the pictures against those that camsim-replay makes of the same keys. The
// page's server is checked on its own, without a browser.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { readFile } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../host/web/serve.mjs';
import { launchChromium } from './chromium.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const VIEWPORT = { width: 1000, height: 600 };
const PIXEL_RATIO = 1.5;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const YELLOW = [0xff, 0xff, 0x55];
const WHITE = [0xff, 0xff, 0xff];
const GREY = [0xaa, 0xaa, 0xaa];
// The graphs' colours: velocities in green and red, accelerations in light green and magenta.
const VELOCITY_COLOURS = [[0x00, 0xaa, 0x00], [0xaa, 0x00, 0x00]];
const ACCELERATION_COLOURS = [[0x55, 0xff, 0x55], [0xff, 0x55, 0xff]];
// The cam window, the graph window and the return hint of the help overlay, in page pixels.
const CAM_WINDOW = { x: 300, y: 10, width: 321, height: 331 };
const GRAPH_WINDOW = { x: 0, y: 241, width: 180, height: 99 };
const RETURN_HINT = { x: 392, y: 320, width: 216, height: 8 };
// Text rows of the data window (8 pixels each), left of the cam window.
const DFI_ROW = { x: 0, y: 3 * 8, width: 290, height: 8 };
const M_N_ROW = { x: 0, y: 6 * 8, width: 290, height: 8 };
function replayPng(keys, options = []) {
  const folder = mkdtempSync(join(tmpdir(), 'camsim-replay-'));
  const file = join(folder, 'page.png');
  try {
    execFileSync(REPLAY, ['--keys', keys, ...options, '--png', file], { stdio: ['ignore', 'ignore', 'pipe'] });
    return readFileSync(file).toString('base64');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

let server;
let browser;
let context;
let page;
let cannotStart = null;
let toldSkip = false;

before(async () => {
  server = await serve(WEB);
  ({ browser, cannotStart = null } = await launchChromium());
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

function address(query = '') {
  return `http://127.0.0.1:${server.address().port}/${query}`;
}

// A fresh context and its page at an address, once the program has shown its first picture.
async function openPage(options, query = '') {
  context = await browser.newContext(options);
  page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(address(query));
  await waitForRunning();
}

async function waitForRunning() {
  await page.waitForFunction(() => window.camsim && camsim.status === 'running' && camsim.presents > 0,
    null, { timeout: 30000 });
}

async function closePage() {
  if (context) await context.close();
  context = page = null;
}

// Marks a test skipped when chromium cannot start; the first skip also says why on stderr.
function skipping(t) {
  if (!cannotStart) return false;
  t.skip(cannotStart);
  if (!toldSkip) console.error(`camsim browser test SKIPPED: ${cannotStart}`);
  toldSkip = true;
  return true;
}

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

const WHOLE_PAGE = { x: 0, y: 0, width: 640, height: 350 };

// Pixels that differ between the presented page and a 640 × 350 PNG, within a page rectangle.
function differencesFromPresented(pngBase64, rect = WHOLE_PAGE) {
  return inPage(async (png, rect) => {
    const expected = await decode(png);
    const shown = camsim.presentedImage();
    if (expected.width !== shown.width || expected.height !== shown.height) return -1;
    let differing = 0;
    for (let y = rect.y; y < rect.y + rect.height; ++y)
      for (let x = rect.x; x < rect.x + rect.width; ++x) {
        const i = (y * shown.width + x) * 4;
        if (shown.data[i] !== expected.data[i] || shown.data[i + 1] !== expected.data[i + 1] ||
            shown.data[i + 2] !== expected.data[i + 2]) differing += 1;
      }
    return differing;
  }, pngBase64, rect);
}

// Pixels of the presented page within a rectangle that have one of the colours.
function presentedColourCount(rect, colours) {
  return page.evaluate(([rect, colours]) => {
    const { data, width } = camsim.presentedImage();
    let hits = 0;
    for (let y = rect.y; y < rect.y + rect.height; ++y)
      for (let x = rect.x; x < rect.x + rect.width; ++x) {
        const i = (y * width + x) * 4;
        if (colours.some(([r, g, b]) => data[i] === r && data[i + 1] === g && data[i + 2] === b)) hits += 1;
      }
    return hits;
  }, [rect, colours]);
}

// The graph window's cursor: the column of the presented page with most of its pixels in the
// cursor's grey; the cursor stands at half a pixel per degree of the cam's angle.
function cursorColumn() {
  return page.evaluate(([rect, grey]) => {
    const { data, width } = camsim.presentedImage();
    let best = -1, bestCount = 0;
    for (let x = rect.x; x < rect.x + rect.width; ++x) {
      let count = 0;
      for (let y = rect.y; y < rect.y + rect.height; ++y) {
        const i = (y * width + x) * 4;
        if (data[i] === grey[0] && data[i + 1] === grey[1] && data[i + 2] === grey[2]) count += 1;
      }
      if (count > bestCount) [best, bestCount] = [x, count];
    }
    return bestCount > rect.height / 2 ? best : -1;
  }, [GRAPH_WINDOW, GREY]);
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

// Sends a keydown as a keyboard with another layout would: its key and the physical key's code.
function dispatchKey(init) {
  return page.locator('#screen').dispatchEvent('keydown', { bubbles: true, cancelable: true, ...init });
}

describe('the page server', () => {
  let folder;
  let fixture;

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'camsim-served-'));
    for (const name of ['index.html', 'page.js', 'sw.js', 'camsim.wasm', 'manifest.webmanifest', 'icon.png', '.hidden.js'])
      writeFileSync(join(folder, name), name);
    mkdirSync(join(folder, 'native'));
    writeFileSync(join(folder, 'native', 'inner.js'), 'inner');
    writeFileSync(join(folder, 'notes.txt'), 'notes');
    fixture = await serve(folder);
  });

  after(() => {
    if (fixture) fixture.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  function ask(method, path) {
    return new Promise((resolve, reject) => {
      const asked = request({ host: '127.0.0.1', port: fixture.address().port, method, path }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'],
          body: Buffer.concat(chunks).toString() }));
      });
      asked.on('error', reject);
      asked.end();
    });
  }

  test('each request gets its status and type; bad ones do not end the server', async () => {
    const rows = [
      ['GET', '/', 200, 'text/html; charset=utf-8', 'index.html'],
      ['GET', '/page.js', 200, 'text/javascript; charset=utf-8', 'page.js'],
      ['GET', '/sw.js', 200, 'text/javascript; charset=utf-8', 'sw.js'],
      ['GET', '/camsim.wasm', 200, 'application/wasm', 'camsim.wasm'],
      ['GET', '/manifest.webmanifest', 200, 'application/manifest+json', 'manifest.webmanifest'],
      ['GET', '/icon.png', 200, 'image/png', 'icon.png'],
      ['GET', '/%69ndex.html?M=3', 200, 'text/html; charset=utf-8', 'index.html'],
      ['HEAD', '/page.js', 200, 'text/javascript; charset=utf-8', ''],
      ['GET', '/%E0%A4%A', 400],
      ['GET', '/%', 400],
      ['GET', '/missing.js', 404],
      ['GET', '/.hidden.js', 404],
      ['GET', '/notes.txt', 404],
      ['GET', '/native/inner.js', 404],
      ['GET', '/native%2Finner.js', 404],
      ['GET', '/..%2Fpage.js', 404],
      ['GET', '/page.js%00.js', 404],
      ['POST', '/', 405],
      ['PUT', '/page.js', 405],
      ['DELETE', '/page.js', 405],
      ['OPTIONS', '/', 405],
    ];
    for (const [method, path, status, type, body] of rows) {
      const got = await ask(method, path);
      assert.equal(got.status, status, `${method} ${path}`);
      if (type !== undefined) assert.equal(got.type, type, `${method} ${path}: type`);
      if (body !== undefined) assert.equal(got.body, body, `${method} ${path}: body`);
    }
    assert.equal((await ask('GET', '/')).status, 200, 'the server still answers');
  });
});

describe('the program in a browser', () => {
  let titleShot;

  // A mechanism whose contact point moves, so that the graphs show curves.
  before(async () => {
    if (!cannotStart) await openPage({ viewport: VIEWPORT, deviceScaleFactor: PIXEL_RATIO }, '?M=3&N=1.5');
  });
  after(closePage);

  test('the page: a 4:3 canvas fitted to the window, a whole multiple of the page behind it, keyboard focus', async (t) => {
    if (skipping(t)) return;
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const lines = document.getElementById('lines').getBoundingClientRect();
      return { width: box.width, height: box.height, bottom: box.bottom, linesBottom: lines.bottom,
        backing: [canvas.width, canvas.height], focused: document.activeElement === canvas,
        keysHidden: document.getElementById('keys').hidden };
    });
    assert.ok(layout.height > VIEWPORT.height * 0.8 && layout.linesBottom <= VIEWPORT.height,
      `height ${layout.height}, the lines under it end at ${layout.linesBottom}`);
    assert.ok(Math.abs(layout.width - layout.height * 4 / 3) < 1, `width ${layout.width}`);
    const [width, height] = layout.backing;
    assert.ok(width % 640 === 0 && height % 350 === 0, `backing ${width} x ${height}`);
    assert.ok(width >= layout.width * PIXEL_RATIO && width < layout.width * PIXEL_RATIO + 640, `backing width ${width}`);
    assert.ok(height >= layout.height * PIXEL_RATIO && height < layout.height * PIXEL_RATIO + 350, `backing height ${height}`);
    assert.ok(layout.focused, 'the canvas has the keyboard focus on load');
    assert.ok(layout.keysHidden, 'no on-screen keys with a keyboard and a mouse');
    assert.match(await page.locator('#hint').innerText(), /клавиатуры.*keyboard-driven/s);
  });

  test('the on-screen keys: a button shows them beside the picture and hides them', async (t) => {
    if (skipping(t)) return;
    await page.locator('#show-keys').click();
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys .key')].map((k) => k.getBoundingClientRect());
      return { canvasRight: canvas.right, left: Math.min(...keys.map((k) => k.left)),
        right: Math.max(...keys.map((k) => k.right)), focused: document.activeElement.id };
    });
    assert.ok(shown.left >= shown.canvasRight && shown.right <= VIEWPORT.width, JSON.stringify(shown));
    assert.equal(shown.focused, 'screen', 'the keyboard stays with the canvas');
    await page.locator('#show-keys').click();
    assert.ok(await page.evaluate(() => document.getElementById('keys').hidden));
  });

  test('keys: characters as code page 866 bytes, other keys as a zero byte and a scan code', async (t) => {
    if (skipping(t)) return;
    // [key, code, Shift, Caps Lock] and the bytes; a letter outside Latin is the US layout's
    // character of its physical key, in the case it was typed in.
    const cases = [
      [['m'], [0x6d]], [['M'], [0x4d]], [[' '], [0x20]], [['+'], [0x2b]], [['ы'], [0xeb]], [['Я'], [0x9f]],
      [['ё'], [0xf1]], [['Enter'], [13]], [['Escape'], [27]], [['ArrowUp'], [0, 0x48]], [['PageDown'], [0, 0x51]],
      [['Delete'], [0, 0x53]], [['F1'], [0, 0x3b]], [['F10'], [0, 0x44]], [['F12'], [0, 0x86]],
      [['Shift'], null], [['Dead'], null], [['€'], null], [['F13'], null],
      [['п', 'KeyG'], [0x67]], [['ь', 'KeyM'], [0x6d]], [['р', 'KeyH'], [0x68]], [['й', 'KeyQ'], [0x71]],
      [['П', 'KeyG', true], [0x47]], [['Ь', 'KeyM', false, true], [0x4d]], [['ь', 'KeyM', true, true], [0x6d]],
      [['ж', 'Semicolon'], [0x3b]], [['Ж', 'Semicolon', true], [0x3a]], [['ё', 'Backquote'], [0x60]],
      [['α', 'KeyA'], [0x61]], [['ש', 'KeyA', true], [0x41]], [['ש', 'KeyA', false, true], [0x41]], [['ש', 'KeyA'], [0x61]],
      [['z', 'KeyY'], [0x7a]], [['q', 'KeyA'], [0x71]], [['1', 'Digit1'], [0x31]], [['+', 'Equal', true], [0x2b]],
      [['-', 'Minus'], [0x2d]], [[' ', 'Space'], [0x20]], [['.', 'Slash'], [0x2e]], [['5', 'Digit5'], [0x35]],
    ];
    const got = await page.evaluate((keys) => keys.map((k) => camsim.keyBytes(...k)), cases.map(([key]) => key));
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
    assert.ok(await differIn(titleShot, shot, WHOLE_PAGE), 'the menu replaced the title');
    assert.ok((await colourShare(shot, YELLOW)) > 0.005, 'yellow menu');
    const replay = replayPng('x');
    assert.equal(await differencesFromPresented(replay), 0, 'presented page equals the replay');
    assert.equal((await screenshotDifferences(shot, replay)).differing, 0, 'the canvas shows the replay picture');
  });

  test('after "1" the cam window moves; the frame time against its goal', async (t) => {
    if (skipping(t)) return;
    await press('1');
    await waitForPolls(60);
    const first = await screenshot();
    await waitForPolls(10);
    const second = await screenshot();
    assert.ok(await differIn(first, second, CAM_WINDOW), 'the cam window changed between two screenshots');
    await waitForPolls(300);
    const stats = await page.evaluate(() => camsim.frameStats(300));
    assert.ok(stats.count >= 300);
    const load = loadavg().map((l) => l.toFixed(1)).join(' ');
    t.diagnostic(`one frame of the simulation in the browser, 300 frames: mean ${stats.mean.toFixed(2)} ms ` +
      `(goal: at most 1.0 ms), 95th percentile ${stats.p95.toFixed(2)} ms (goal: at most 1.5 ms), ` +
      `median ${stats.median.toFixed(2)} ms, max ${stats.max.toFixed(2)} ms; load average ${load}`);
  });

  test('a Russian layout: the key G, typing "п", switches the graphs; Caps Lock is shown', async (t) => {
    if (skipping(t)) return;
    assert.equal(await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS), 0, 'velocities at first');
    await dispatchKey({ key: 'п', code: 'KeyG' });
    await waitForPolls(3);
    assert.ok((await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS)) > 0, 'the accelerations');
    assert.equal(await presentedColourCount(GRAPH_WINDOW, VELOCITY_COLOURS), 0, 'no velocities');
    await press('g');
    assert.equal(await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS), 0, 'velocities again');

    const capsShown = () => page.locator('#caps').isVisible();
    assert.equal(await capsShown(), false);
    await dispatchKey({ key: 'Ь', code: 'KeyM', modifierCapsLock: true });
    assert.equal(await capsShown(), true, 'Caps Lock on');
    assert.match(await page.locator('#caps').innerText(), /Caps Lock/);
    await page.locator('#screen').dispatchEvent('keyup', { bubbles: true, key: 'Ь', code: 'KeyM' });
    assert.equal(await capsShown(), false, 'Caps Lock off');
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
    await waitForRunning();
    assert.equal(await differencesFromPresented(replayPng('')), 0, 'the title again');
    assert.ok(await page.evaluate(() => document.activeElement === document.getElementById('screen')));
    await press('x');
    await page.keyboard.press('4');
    await page.waitForFunction(() => camsim.status === 'ended', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => camsim.exitStatus), 0, 'menu item 4 ends the program');
  });
});

describe('on a phone: touch, no keyboard', () => {
  before(async () => {
    if (!cannotStart) await openPage(PHONE);
  });
  after(closePage);

  const tapKey = (key) => page.locator(`#keys .key[data-key="${key}"]`).tap();
  const keysGiven = () => page.evaluate(() => camsim.keysGiven);

  test('on-screen keys for every key the program acts on, under the picture, at least 44 pixels', async (t) => {
    if (skipping(t)) return;
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys .key')].map((k) => {
        const box = k.getBoundingClientRect();
        return { key: k.dataset.key, label: k.innerText, top: box.top, bottom: box.bottom, left: box.left,
          right: box.right, width: box.width, height: box.height };
      });
      return { canvas: { bottom: canvas.bottom, width: canvas.width, height: canvas.height }, keys };
    });
    assert.deepEqual(layout.keys.map((k) => k.key).sort(),
      [' ', '+', '-', '0', '1', '2', '3', '4', '5', 'Enter', 'g', 'h', 'm', 'q']);
    assert.ok(Math.abs(layout.canvas.width - PHONE.viewport.width) < 1, `picture ${layout.canvas.width} wide`);
    for (const k of layout.keys) {
      assert.ok(k.width >= 44 && k.height >= 44, `key ${JSON.stringify(k.key)}: ${k.width} x ${k.height}`);
      assert.ok(k.top >= layout.canvas.bottom, `key ${JSON.stringify(k.key)} under the picture`);
      assert.ok(k.bottom <= PHONE.viewport.height && k.left >= 0 && k.right <= PHONE.viewport.width,
        `key ${JSON.stringify(k.key)} on the screen`);
    }
    assert.match(layout.keys.find((k) => k.key === ' ').label, /Space\s+next/);
    assert.match(layout.keys.find((k) => k.key === 'g').label, /g\s+graph/);
  });

  test('a tap on the picture leaves the title; "1" starts the cam; "+" raises dfi as the key does', async (t) => {
    if (skipping(t)) return;
    await page.locator('#screen').tap();
    await waitForPolls(3);
    assert.equal(await differencesFromPresented(replayPng('enter')), 0, 'the menu, as after Enter');
    await tapKey('1');
    await waitForPolls(60);
    const first = await screenshot();
    await waitForPolls(10);
    assert.ok(await differIn(first, await screenshot(), CAM_WINDOW), 'the cam turns');
    await page.locator('#screen').tap();
    await tapKey('+');
    await waitForPolls(3);
    const replay = replayPng('enter 1 enter +', ['--frames', '5']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, 'dfi= 31, as camsim-replay shows it');
    assert.ok((await differencesFromPresented(replayPng('enter 1', ['--frames', '5']), DFI_ROW)) > 0,
      'the row differs from dfi= 30');
  });

  test('holding "+" for 2 s repeats it as a held key does', async (t) => {
    if (skipping(t)) return;
    const before = await keysGiven();
    const box = await page.locator('#keys .key[data-key="+"]').boundingBox();
    const touch = await context.newCDPSession(page);
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await page.waitForTimeout(2000);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const presses = (await keysGiven()) - before;
    // 1 at once, then 30 a second after 0.5 s: 46.
    assert.ok(presses >= 35 && presses <= 56, `${presses} presses`);
    await page.waitForTimeout(300);
    assert.equal(await keysGiven(), before + presses, 'no more after the release');
    await waitForPolls(5);
    const replay = replayPng(`enter 1 enter +*${1 + presses}`, ['--frames', '100']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, `dfi= ${31 + presses}`);
  });

  test('in landscape the keys stand beside the picture', async (t) => {
    if (skipping(t)) return;
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => !document.body.classList.contains('narrow'));
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys .key')].map((k) => k.getBoundingClientRect());
      return { canvasRight: canvas.right, canvasHeight: canvas.height, left: Math.min(...keys.map((k) => k.left)),
        right: Math.max(...keys.map((k) => k.right)), bottom: Math.max(...keys.map((k) => k.bottom)),
        smallest: Math.min(...keys.map((k) => Math.min(k.width, k.height))) };
    });
    assert.ok(layout.left >= layout.canvasRight && layout.right <= 844 && layout.bottom <= 390, JSON.stringify(layout));
    assert.ok(layout.smallest >= 44 && layout.canvasHeight > 250, JSON.stringify(layout));
  });
});

describe('start values from the address', () => {
  after(closePage);

  test('?M=3&N=1.5 sets them before the title, as --set does; the link gives them back', async (t) => {
    if (skipping(t)) return;
    await openPage({ viewport: VIEWPORT, permissions: ['clipboard-read', 'clipboard-write'] }, '?M=3&N=1.5');
    assert.ok(await page.locator('#refused').isHidden());
    await press('x');
    await press('1');
    const replay = replayPng('x 1', ['--frames', '5', '--set', 'M=3', '--set', 'N=1.5']);
    assert.equal(await differencesFromPresented(replay, M_N_ROW), 0, 'M=%3.00 and N=%1.50');
    assert.ok((await differencesFromPresented(replayPng('x 1', ['--frames', '5']), M_N_ROW)) > 0, 'not the defaults');

    await press(' ');
    await press(' ');
    await press('-');  // Alpha(P) lowered by the program's step, 0.1 in single precision
    await page.locator('#link').click();
    await page.waitForFunction(() => !document.getElementById('linked').hidden);
    const link = await page.evaluate(() => location.href);
    const query = new URL(link).searchParams;
    assert.deepEqual([query.get('M'), query.get('N'), query.get('AlphaP'), query.get('dfi'), query.get('B')],
      ['3', '1.5', String(2 - Math.fround(0.1)), '30', '1']);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link, 'the link is copied');

    await page.goto(link);
    await waitForRunning();
    await press('x');
    await press('1');
    const edited = replayPng('x 1', ['--frames', '5', '--set', 'M=3', '--set', 'N=1.5', '--set', `AlphaP=${query.get('AlphaP')}`]);
    assert.equal(await differencesFromPresented(edited, { x: 0, y: 4 * 8, width: 290, height: 3 * 8 }), 0,
      'the linked values, Alpha(P) to N');
    await closePage();
  });

  test('refused and unknown values are named in one line and ignored; the rest applies', async (t) => {
    if (skipping(t)) return;
    await openPage({ viewport: VIEWPORT }, '?A=1%00&dfi=0&M=zz&colour=2&N=1.5');
    const line = await page.locator('#refused').innerText();
    assert.ok(!line.includes('\n'), 'one line');
    for (const part of ['A=1%00 (A is a positive number)', 'dfi=0', 'dfi is a whole number 1 or more', 'M=zz',
      'M is a finite number', 'colour=2', 'one of dfi'])
      assert.ok(line.includes(part), `${JSON.stringify(part)} in ${JSON.stringify(line)}`);
    assert.ok(!line.includes('N=1.5'));
    await press('x');
    await press('1');
    const replay = replayPng('x 1', ['--frames', '5', '--set', 'N=1.5']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, 'dfi= 30');
    assert.equal(await differencesFromPresented(replay, M_N_ROW), 0, 'M=%2.00 and N=%1.50');
  });
});

describe('a tab hidden behind another', () => {
  after(closePage);

  test('the cam goes on at its speed after 5 s behind a second tab', async (t) => {
    if (skipping(t)) return;
    await openPage({ viewport: VIEWPORT });
    await press('x');
    await press('1');
    await waitForPolls(120);  // the frame rate is measured
    const other = await context.newPage();
    await other.goto(address());
    await other.bringToFront();
    await other.waitForTimeout(5000);
    await other.close();
    await page.bringToFront();
    // Degrees turned in the next 2 s, summed over quarter seconds (half a pixel per degree); at
    // 359 degrees the cursor lies under the window's frame, and that reading is left out.
    const shownAt = Date.now();
    let column = await cursorColumn();
    let turned = 0, readings = 0;
    while (Date.now() - shownAt < 2000) {
      await page.waitForTimeout(250);
      const next = await cursorColumn();
      if (next < 0) continue;
      if (column >= 0) turned += (((next - column) * 2) % 360 + 360) % 360;
      column = next;
      readings += 1;
    }
    assert.ok(readings >= 5, `${readings} readings of the graph cursor`);
    t.diagnostic(`${turned} degrees turned in the 2 s after the tab came back (30 expected per second)`);
    assert.ok(turned >= 20 && turned <= 100, `${turned} degrees in 2 s at 30 degrees a second`);
  });
});

describe('offline, after one visit', () => {
  let own;
  after(async () => {
    await closePage();
    if (own) own.close();
  });

  // Another static server, with the folder under a path of its own and the files' types
  // guessed from nothing: the page names its files relative to itself.
  function serveUnder(prefix) {
    const server = createServer(async (request, response) => {
      const path = new URL(request.url, 'http://127.0.0.1').pathname;
      const name = path === prefix ? 'index.html' : path.slice(prefix.length);
      try {
        if (!path.startsWith(prefix) || name.includes('/')) throw new Error('not in the folder');
        const body = await readFile(join(WEB, name));
        const wasm = name.endsWith('.wasm'), html = name.endsWith('.html');
        const type = wasm ? 'application/wasm' : html ? 'text/html' : name.endsWith('.js') ? 'text/javascript' : 'application/octet-stream';
        response.writeHead(200, { 'Content-Type': type }).end(body);
      } catch {
        response.writeHead(404).end();
      }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
  }

  test('the page opens and runs with the network cut off, from any path', async (t) => {
    if (skipping(t)) return;
    own = await serveUnder('/class/cam/');
    const here = `http://127.0.0.1:${own.address().port}/class/cam/`;
    const manifest = JSON.parse(readFileSync(join(WEB, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, './');
    const icon = readFileSync(join(WEB, manifest.icons[0].src));
    assert.equal(icon.readUInt32BE(16), 512, 'a 512-pixel icon');
    assert.equal(manifest.icons[0].sizes, '512x512');

    context = await browser.newContext({ viewport: VIEWPORT });
    page = await context.newPage();
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto(here);
    await waitForRunning();
    const ready = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 15000))]));
    assert.ok(ready, 'the service worker has kept the files');
    await context.setOffline(true);
    own.closeAllConnections();
    await new Promise((resolve) => own.close(resolve));
    own = null;
    await page.reload();
    await waitForRunning();
    assert.equal(await differencesFromPresented(replayPng('')), 0, 'the title');
    await press('x');
    await press('1');
    await waitForPolls(30);
    const first = await screenshot();
    await waitForPolls(10);
    assert.ok(await differIn(first, await screenshot(), CAM_WINDOW), 'the cam turns');
  });
});
