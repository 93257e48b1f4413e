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
import { canvasAgainstProgram, replayPng } from './pictures.mjs';
import { browserSession } from './session.mjs';
import { longWaits, motionOf, sampleMotion, waitForFirstPicture, waitForText, waitUntil } from './waits.mjs';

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
// camsim-replay's text of the shown page after the keys, each row without the blanks at its end
// and the empty rows at the end left out.
function replayText(keys) {
  const rows = execFileSync(REPLAY, ['--keys', keys, '--text', '-'], { encoding: 'utf8' }).split('\n')
    .map((row) => row.replace(/ +$/, ''));
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows.join('\n');
}

const session = browserSession(WEB, { sayWhySkipped: true });

// The canvas as the screen shows it, as a PNG in base64.
async function screenshot() {
  return (await session.page.locator('#screen').screenshot()).toString('base64');
}

// Runs in the page: decodes PNGs and compares pictures there, where the browser decodes them.
async function inPage(fn, ...args) {
  return session.page.evaluate(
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
  return session.page.evaluate(([rect, colours]) => {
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
  return session.page.evaluate(([rect, grey]) => {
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

// Lets the program poll the keys a number of times (one poll per frame of the simulation), or
// until it sleeps: a waiting screen whose picture stands still polls no more until a key.
async function waitForPolls(count, timeout = 10000) {
  const target = (await session.page.evaluate(() => camsim.polls)) + count;
  await waitUntil(session.page, `${count} more key polls (to poll ${target}) or the program asleep`,
    (n) => camsim.polls >= n || camsim.sleeping, target, timeout);
}

async function press(key) {
  await session.page.keyboard.press(key);
  await waitForPolls(3);
}

// Sends a keydown as a keyboard with another layout would: its key and the physical key's code.
function dispatchKey(init) {
  return session.page.locator('#screen').dispatchEvent('keydown', { bubbles: true, cancelable: true, ...init });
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

// The page at the start of each test: a fresh context, the address's start values, and the keys
// that lead to the screen the test needs.
async function openAt(keys = [], options = { viewport: VIEWPORT, deviceScaleFactor: PIXEL_RATIO }, query = '?M=3&N=1.5') {
  await session.open(options, query);
  for (const key of keys) await press(key);
}

describe('the program in a browser', () => {
  test('the page: a 4:3 canvas fitted to the window, keyboard focus, the hint offers the keys', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], { viewport: VIEWPORT, deviceScaleFactor: PIXEL_RATIO, locale: 'en-US' });
    const layout = await session.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const lines = document.getElementById('lines').getBoundingClientRect();
      return { width: box.width, height: box.height, bottom: box.bottom, linesBottom: lines.bottom,
        focused: document.activeElement === canvas, keysHidden: document.getElementById('keys').hidden };
    });
    assert.ok(layout.height > VIEWPORT.height * 0.8 && layout.linesBottom <= VIEWPORT.height,
      `height ${layout.height}, the lines under it end at ${layout.linesBottom}`);
    assert.ok(Math.abs(layout.width - layout.height * 4 / 3) < 1, `width ${layout.width}`);
    assert.ok(layout.focused, 'the canvas has the keyboard focus on load');
    assert.ok(layout.keysHidden, 'no on-screen keys with a keyboard and a mouse');
    assert.match(await session.page.locator('#hint').innerText(), /^The program is keyboard-driven; “Keys” shows on-screen keys\.$/);
  });

  // Enlarged, each page pixel is whole device pixels of its own colour; shrunk, neighbours blend
  // rather than rows and columns dropping out.
  test('the picture: enlarged without blending, shrunk smoothly', async (t) => {
    if (session.skipping(t)) return;
    for (const [options, blended] of [[{ viewport: VIEWPORT, deviceScaleFactor: PIXEL_RATIO }, false],
      [{ viewport: { width: 2000, height: 1200 }, deviceScaleFactor: 1 }, false],
      [{ viewport: { width: 420, height: 300 }, deviceScaleFactor: 1 }, true]]) {
      const name = `${options.viewport.width} x ${options.viewport.height} at ${options.deviceScaleFactor}`;
      await openAt(['x'], options);
      const shot = await screenshot();
      const counts = await inPage(async (shot) => {
        const img = await decode(shot);
        const { data } = camsim.presentedImage();
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        // The outermost device pixels may share the box's fractional edge with the background.
        let other = 0;
        for (let y = 1; y < img.height - 1; ++y)
          for (let x = 1, i = (y * img.width + 1) * 4; x < img.width - 1; ++x, i += 4)
            if (!colours.has((img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2])) other += 1;
        return { other, pixels: img.data.length / 4 };
      }, shot);
      if (blended) assert.ok(counts.other > 100, `${name}: ${counts.other} blended pixels`);
      else assert.equal(counts.other, 0, `${name}: pixels of no colour of the page`);
      await session.close();
    }
  });

  test('the on-screen keys: a button shows them beside the picture and hides them', async (t) => {
    if (session.skipping(t)) return;
    await openAt();
    await session.page.locator('#show-keys').click();
    const shown = await session.page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys .key')].map((k) => k.getBoundingClientRect());
      return { canvasRight: canvas.right, left: Math.min(...keys.map((k) => k.left)),
        right: Math.max(...keys.map((k) => k.right)), focused: document.activeElement.id };
    });
    assert.ok(shown.left >= shown.canvasRight && shown.right <= VIEWPORT.width, JSON.stringify(shown));
    assert.equal(shown.focused, 'screen', 'the keyboard stays with the canvas');
    await session.page.locator('#show-keys').click();
    assert.ok(await session.page.evaluate(() => document.getElementById('keys').hidden));
  });

  test('keys: characters as code page 866 bytes, other keys as a zero byte and a scan code', async (t) => {
    if (session.skipping(t)) return;
    await openAt();
    // [key, code, Shift, Caps Lock] and the bytes; a letter outside Latin is the US layout's
    // character of its physical key, upper case when one of Shift and Caps Lock is on.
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
    const got = await session.page.evaluate((keys) => keys.map((k) => camsim.keyBytes(...k)), cases.map(([key]) => key));
    cases.forEach(([key, bytes], i) => assert.deepEqual(got[i], bytes, `key ${JSON.stringify(key)}`));
  });

  test('the title and the menu: the same pixels as camsim-replay', async (t) => {
    if (session.skipping(t)) return;
    await openAt();
    const titleShot = await screenshot();
    assert.ok((await colourShare(titleShot, YELLOW)) > 0.005, 'yellow text and frame on the title');
    for (const [keys, name] of [['', 'the title'], ['x', 'the menu']]) {
      if (keys) await press(keys);
      const shot = keys ? await screenshot() : titleShot;
      const replay = replayPng(keys);
      assert.equal(await differencesFromPresented(replay), 0, `${name}: the presented page equals the replay`);
      const shown = await screenshotDifferences(shot, replay);
      assert.ok(shown.sampled > 100000, `${name}: ${shown.sampled} pixels sampled`);
      assert.equal(shown.differing, 0, `${name}: the canvas shows the replay picture`);
    }
  });

  test('after "1" the cam window moves; the page\'s frame time against its goal', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1']);
    await waitForPolls(60);
    const first = await screenshot();
    await waitForPolls(10);
    assert.ok(await differIn(first, await screenshot(), CAM_WINDOW), 'the cam window changed between two screenshots');
    // One time for each run between two polls: none before the first.
    const [times, polls] = await session.page.evaluate(() => [camsim.frameStats().count, camsim.polls]);
    assert.equal(times, polls - 1, `${times} frame times for ${polls} polls`);
    await waitForPolls(300);
    const stats = await session.page.evaluate(() => camsim.frameStats(300));
    assert.ok(stats.count >= 300);
    const load = loadavg().map((l) => l.toFixed(1)).join(' ');
    t.diagnostic(`one frame of the simulation in the browser, 300 frames: mean ${stats.mean.toFixed(2)} ms ` +
      `(goal: at most 1.0 ms), 95th percentile ${stats.p95.toFixed(2)} ms (goal: at most 1.5 ms), ` +
      `median ${stats.median.toFixed(2)} ms, max ${stats.max.toFixed(2)} ms; load average ${load}`);
  });

  // The page hands the canvas only the rectangle that changed: at every animation frame the canvas
  // must still show the program's whole shown page, through the screen changes the keys make.
  test('the canvas shows the program\'s shown page pixel for pixel at every frame', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x']);
    // [the key, then the frames sampled]: the simulation over the menu, the graphs switched, the
    // help overlay over the frozen picture and the frames again.
    for (const [key, frames] of [['1', 90], ['g', 30], ['h', 10], [' ', 30], ['m', 10]]) {
      await session.page.keyboard.press(key);
      const mismatch = await canvasAgainstProgram(session.page, frames);
      assert.equal(mismatch, null, `after "${key}"`);
    }
  });

  test('a Russian layout: the key G, typing "п", switches the graphs; Caps Lock is shown', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1']);
    await waitForPolls(120);  // curves long enough to see
    assert.equal(await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS), 0, 'velocities at first');
    await dispatchKey({ key: 'п', code: 'KeyG' });
    await waitForPolls(3);
    assert.ok((await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS)) > 0, 'the accelerations');
    assert.equal(await presentedColourCount(GRAPH_WINDOW, VELOCITY_COLOURS), 0, 'no velocities');
    await press('g');
    assert.equal(await presentedColourCount(GRAPH_WINDOW, ACCELERATION_COLOURS), 0, 'velocities again');

    const capsShown = () => session.page.locator('#caps').isVisible();
    assert.equal(await capsShown(), false);
    await dispatchKey({ key: 'Ь', code: 'KeyM', modifierCapsLock: true });
    assert.equal(await capsShown(), true, 'Caps Lock on');
    assert.match(await session.page.locator('#caps').innerText(), /Caps Lock/);
    await session.page.locator('#screen').dispatchEvent('keyup', { bubbles: true, key: 'Ь', code: 'KeyM' });
    assert.equal(await capsShown(), false, 'Caps Lock off');
  });

  test('the page neither scrolls nor acts on the keys the program takes', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1']);
    await session.page.evaluate(() => {
      window.unhandledKeys = [];
      window.addEventListener('keydown', (e) => { if (!e.defaultPrevented) unhandledKeys.push(e.key); });
    });
    for (const key of ['ArrowDown', 'PageDown', 'End', 'ArrowUp']) await session.page.keyboard.press(key);
    await waitForPolls(2);
    assert.deepEqual(await session.page.evaluate(() => [window.unhandledKeys, window.scrollY]), [[], 0]);
  });

  test('Tab, Shift+Tab and Escape stay the page\'s: the focus moves and the canvas shows it', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x']);
    const focus = () => session.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const style = getComputedStyle(canvas);
      return { id: document.activeElement.id, canvasOutline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
        keysGiven: camsim.keysGiven };
    });
    const before = await focus();
    await session.page.keyboard.press('Tab');
    const away = await focus();
    assert.equal(away.id, 'show-keys', 'Tab: the first button');
    assert.equal(away.canvasOutline, false, 'no outline on the canvas without the focus');
    await session.page.keyboard.press('Shift+Tab');
    const back = await focus();
    assert.equal(back.id, 'screen', 'Shift+Tab: the canvas again');
    assert.ok(back.canvasOutline, 'the canvas shows the focus');
    const escape = await session.page.locator('#screen').evaluate((canvas) => {
      const e = new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
      canvas.dispatchEvent(e);
      return e.defaultPrevented;
    });
    assert.equal(escape, false, 'Escape is left to the page');
    await waitForPolls(3);
    assert.equal((await focus()).keysGiven, before.keysGiven, 'none of them reached the program');
    assert.equal(await differencesFromPresented(replayPng('x')), 0, 'still the menu');
  });

  // After a click on any of the page's controls the program's keys reach it again: Space chooses the
  // next parameter (not the control once more) and "q" ends the program.
  test('every control gives the keyboard back to the picture once it has acted', async (t) => {
    if (session.skipping(t)) return;
    // [the control, what is done first so that it is shown]
    const panel = async () => session.page.click('#show-lab');
    const link = async () => session.page.click('#link');
    for (const [control, before] of [
      ['#show-keys', null], ['#show-lab', null], ['#link', null], ['#language', null], ['#link-close', link],
      ['[data-download="screen"]', panel], ['[data-download="history"]', panel], ['[data-download="exact"]', panel],
      ['[data-download="summary"]', panel], ['.key[data-key="g"]', async () => session.page.click('#show-keys')],
    ]) {
      await openAt(['x', '1'], { viewport: VIEWPORT, locale: 'en-US' });
      if (before) await before();
      const index = () => session.page.evaluate(() => camsim.stateNumbers(['paramIndex']).paramIndex);
      await session.page.click(control);
      const chosen = await index();
      await session.page.keyboard.press(' ');
      await waitUntil(session.page, `${control}: Space to choose the next parameter`,
        (chosen) => camsim.stateNumbers(['paramIndex']).paramIndex !== chosen, chosen);
      await session.page.keyboard.press('q');
      await waitUntil(session.page, `${control}: "q" to end the program`, () => camsim.status === 'ended');
      await session.close();
    }
  });

  // The link's box lies over the page: the picture keeps its size while it is shown and after it.
  test('the link\'s box closes by its button, Escape and a click outside; the picture never changes size', async (t) => {
    if (session.skipping(t)) return;
    for (const options of [{ viewport: { width: 1280, height: 800 } }, PHONE, { ...PHONE, viewport: { width: 568, height: 320 } }]) {
      await openAt(['x', '1'], { ...options, locale: 'en-US' });
      const size = () => session.page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return `${box.width} × ${box.height}`;
      });
      const picture = await size();
      const open = async () => {
        await session.page.locator('#link').click();
        // The line keeps its words from the box's last showing: the box itself must be shown again.
        await session.page.locator('#link-box').waitFor({ state: 'visible', timeout: 5000 });
        await waitForText(session.page, '#linked', /^Link/);
        assert.equal(await size(), picture, 'the picture with the box shown');
        const box = await session.page.locator('#link-box').boundingBox();
        const viewport = options.viewport;
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
          `the box within the window: ${JSON.stringify(box)}`);
        const close = await session.page.locator('#link-close').boundingBox();
        assert.ok(close.height >= 44 && close.y + close.height <= viewport.height, `its close button: ${JSON.stringify(close)}`);
      };
      const closed = async (how) => {
        await session.page.waitForFunction(() => document.getElementById('link-box').hidden, null, { timeout: 5000 })
          .catch(() => assert.fail(`${how}: the box stays`));
        assert.equal(await size(), picture, `${how}: the picture after the box`);
      };
      await open();
      await session.page.locator('#link-close').click();
      await closed('its button');
      await open();
      await session.page.keyboard.press('Escape');
      await closed('Escape');
      await open();
      await session.page.mouse.click(2, 2);
      await closed('a click outside it');
      await session.close();
    }
  });

  test('the screen\'s text for a screen reader: the menu, the data window, a few updates a second', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x']);
    // The text follows the screen within its update interval; each read waits for what it checks.
    const read = (pattern) => waitUntil(session.page, `the screen's text to match ${pattern}`, (source) => {
      const text = document.getElementById('screen-text').textContent;
      return new RegExp(source).test(text) && text;
    }, pattern.source);
    const menu = await read(/4\.Выход/);
    assert.ok(menu.includes('4.Выход'), `the menu: ${menu}`);
    assert.equal(menu, replayText('x'), 'the menu\'s rows as camsim-replay prints them');
    const cdp = await session.context.newCDPSession(session.page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const name = await session.page.locator('#screen').getAttribute('aria-label');
    const canvas = nodes.find((n) => n.name && n.name.value === name && n.description);
    assert.ok(canvas && canvas.description.value.includes('4.Выход'), 'the canvas is described by the text');
    await press('1');
    await read(/dfi= *30\b/);
    await press('+');
    await read(/dfi= *31\b/);
    const changes = await session.page.evaluate(() => new Promise((resolve) => {
      let count = 0;
      const observer = new MutationObserver(() => { count += 1; });
      observer.observe(document.getElementById('screen-text'), { childList: true, characterData: true, subtree: true });
      setTimeout(() => { observer.disconnect(); resolve(count); }, 3000);
    }));
    assert.ok(changes >= 1 && changes <= 9, `${changes} updates in 3 s while the cam turns`);
    await press('h');
    await read(/Для возврата нажмите пробел/);
  });

  test('after "h" the overlay labels the frozen picture; Space runs the frames again', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1', 'h']);
    const frozen = await screenshot();
    assert.ok((await colourShare(frozen, WHITE, RETURN_HINT)) > 0.1, 'the white return hint');
    await waitUntil(session.page, 'the overlay asleep', () => camsim.sleeping);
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
    if (session.skipping(t)) return;
    await openAt(['x', '1'], { viewport: VIEWPORT, deviceScaleFactor: PIXEL_RATIO, locale: 'en-US' });
    await session.page.keyboard.press('q');
    await waitUntil(session.page, 'the program to end after "q"', () => camsim.status === 'ended');
    assert.equal(await session.page.evaluate(() => camsim.exitStatus), 0);
    assert.match(await session.page.locator('#notice').innerText(), /The program has ended/);
    const litPixels = await session.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit += 1;
      return lit;
    });
    assert.equal(litPixels, 0, 'the canvas is cleared');
    assert.equal(await session.page.evaluate(() => camsim.keyBytes('m')), null, 'no program to take a key');
    // Every English text of the page, the notice's among them, is marked as English. A text that
    // an element marks as another language of the page's list (the switch names the language it
    // offers in that language) is that language's.
    const unmarked = await session.page.evaluate(async () => {
      const { LANGUAGES } = await import('./language.js');
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const text = node.textContent.trim();
        if (node.parentElement.closest('script, #screen-text') || !/[A-Za-z]{3}/.test(text) || /[А-яЁё]/.test(text)) continue;
        const marked = node.parentElement.closest('[lang]').lang;
        if (marked !== document.documentElement.lang && LANGUAGES.includes(marked)) continue;
        if (marked !== 'en') found.push(text);
      }
      return found;
    });
    assert.deepEqual(unmarked, [], 'English texts outside lang="en"');
    await session.page.locator('#restart').click();
    await waitForFirstPicture(session.page);
    assert.equal(await differencesFromPresented(replayPng('', ['--lang', 'en'])), 0, 'the title again');
    assert.ok(await session.page.evaluate(() => document.activeElement === document.getElementById('screen')));
    await press('x');
    await session.page.keyboard.press('4');
    await waitUntil(session.page, 'the program to end after "4" in the menu', () => camsim.status === 'ended');
    assert.equal(await session.page.evaluate(() => camsim.exitStatus), 0, 'menu item 4 ends the program');
  });
});

describe('a slow machine', () => {
  // Every frame of a slow machine counts in full: the program's clock keeps the page's time (a
  // clock that took the slow frames for pauses made the cam turn at 1.3 degrees a second), and the
  // cam turns at dfi degrees a second of the frame time its estimate gives it. Both are taken
  // against the program's own measures, which a busy machine slows as much as the cam, never
  // against a bound on the machine's speed. The clock is read as each frame starts and the page's
  // time at its animation frames, so the two stretches differ by a frame or two at either end.
  test('the cam turns at dfi degrees a second with the processor slowed 20 and 60 times', async (t) => {
    if (session.skipping(t)) return;
    for (const rate of [20, 60]) {
      await openAt(['x', '1'], { viewport: VIEWPORT });
      await waitForPolls(30);
      const cdp = await session.context.newCDPSession(session.page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await waitForPolls(45, 60000);  // two estimates at the slow rate
      const motion = motionOf(await sampleMotion(session.page, 40, 60000));
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const speed = motion.degrees / motion.estimated, frame = motion.seconds / motion.frames;
      t.diagnostic(`slowed ${rate} times: ${speed.toFixed(1)} degrees a second of the estimated frame time (dfi: 30), ` +
        `${(motion.degrees / motion.seconds).toFixed(1)} of the page's time, at ${(1 / frame).toFixed(1)} ` +
        `frames a second; the program's clock ran ${motion.clock.toFixed(2)} s in ${motion.seconds.toFixed(2)} s of the page's`);
      assert.ok(motion.frames >= 40, `slowed ${rate} times: ${motion.frames} frames sampled in ${motion.seconds} s`);
      assert.ok(motion.clock >= 0.75 * motion.seconds - 2 * frame && motion.clock <= 1.25 * motion.seconds + 2 * frame,
        `slowed ${rate} times: the program's clock ran ${motion.clock.toFixed(2)} s in ${motion.seconds.toFixed(2)} s of the page's`);
      assert.ok(speed >= 27 && speed <= 33,
        `slowed ${rate} times: ${motion.degrees.toFixed(1)} degrees in ${motion.estimated.toFixed(2)} s of estimated frame time`);
      await session.close();
    }
  });
});

describe('on a phone: touch, no keyboard', () => {
  const tapKey = (key) => session.page.locator(`#keys .key[data-key="${key}"]`).tap();
  const keysGiven = () => session.page.evaluate(() => camsim.keysGiven);
  const keyCentre = async (key) => {
    const box = await session.page.locator(`#keys .key[data-key="${key}"]`).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const touches = async () => {
    const cdp = await session.context.newCDPSession(session.page);
    return (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  // The cam turning, started by touch; the touches to send.
  const runningOnPhone = async () => {
    await openAt([], PHONE);
    await session.page.locator('#screen').tap();
    await tapKey('1');
    await waitForPolls(3);
    return touches();
  };

  test('portrait: the picture at the top, keys of 44 pixels under it, the hint to turn the phone', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], { ...PHONE, locale: 'en-US' });
    const layout = await session.page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys .key')].map((k) => {
        const box = k.getBoundingClientRect();
        return { key: k.dataset.key, label: k.innerText, top: box.top, bottom: box.bottom, left: box.left,
          right: box.right, width: box.width, height: box.height };
      });
      return { canvas: { top: canvas.top, bottom: canvas.bottom, width: canvas.width, height: canvas.height }, keys };
    });
    assert.deepEqual(layout.keys.map((k) => k.key).sort(),
      [' ', '+', '-', '0', '1', '2', '3', '4', '5', 'Enter', 'g', 'h', 'm', 'q']);
    assert.ok(Math.abs(layout.canvas.width - PHONE.viewport.width) < 1, `picture ${layout.canvas.width} wide`);
    assert.equal(layout.canvas.top, 0, 'the picture starts at the top');
    for (const k of layout.keys) {
      assert.ok(k.width >= 44 && k.height >= 44, `key ${JSON.stringify(k.key)}: ${k.width} x ${k.height}`);
      assert.ok(k.top >= layout.canvas.bottom, `key ${JSON.stringify(k.key)} under the picture`);
      assert.ok(k.bottom <= PHONE.viewport.height && k.left >= 0 && k.right <= PHONE.viewport.width,
        `key ${JSON.stringify(k.key)} on the screen`);
    }
    assert.match(layout.keys.find((k) => k.key === ' ').label, /Space\s+parameter/);
    assert.match(layout.keys.find((k) => k.key === 'g').label, /g\s+graph/);
    const hint = await session.page.locator('#hint').innerText();
    assert.match(hint, /^Turn the phone on its side/, 'the hint to turn the phone');
    assert.ok(!/Клавиши|Keys/.test(hint), `the shown keys are not offered again: ${hint}`);
  });

  // The three kinds of pointer on the picture at the title: a touch and a pen are Enter, a mouse
  // click only gives the canvas the keyboard.
  test('a mouse click, a touch and a pen on the picture', async (t) => {
    if (session.skipping(t)) return;
    for (const [kind, leaves] of [['mouse', false], ['touch', true], ['pen', true]]) {
      await openAt([], kind === 'mouse' ? { viewport: VIEWPORT } : PHONE);
      const box = await session.page.locator('#screen').boundingBox();
      const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      if (kind === 'touch') {
        await session.page.locator('#screen').tap();
      } else {
        const cdp = await session.context.newCDPSession(session.page);
        for (const type of ['mousePressed', 'mouseReleased'])
          await cdp.send('Input.dispatchMouseEvent', { type, ...at, button: 'left', clickCount: 1, pointerType: kind });
      }
      await waitForPolls(3);
      assert.equal(await differencesFromPresented(replayPng(leaves ? 'enter' : '')), 0,
        `${kind}: ${leaves ? 'the menu, as after Enter' : 'still the title'}`);
      assert.ok(await session.page.evaluate(() => document.activeElement.id === 'screen'), `${kind}: the canvas has the keyboard`);
      await session.close();
    }
  });

  test('"1" starts the cam and "+" raises dfi as the keys do', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], PHONE);
    await session.page.locator('#screen').tap();
    await waitForPolls(3);
    await tapKey('1');
    await waitForPolls(60);
    const first = await screenshot();
    await waitForPolls(10);
    assert.ok(await differIn(first, await screenshot(), CAM_WINDOW), 'the cam turns');
    await session.page.locator('#screen').tap();
    await tapKey('+');
    await waitForPolls(3);
    const replay = replayPng('enter 1 enter +', ['--frames', '5']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, 'dfi= 31, as camsim-replay shows it');
    assert.ok((await differencesFromPresented(replayPng('enter 1', ['--frames', '5']), DFI_ROW)) > 0,
      'the row differs from dfi= 30');
  });

  // When each press that the keys hand to the program came, as the page's times of the animation
  // frame that first saw it and of the one before: it came between the two.
  const recordPresses = () => session.page.evaluate(() => {
    const presses = window.presses = [];
    let given = camsim.keysGiven, before = performance.now();
    const look = () => {
      if (window.presses !== presses) return;  // a newer record took over
      const now = performance.now();
      for (; given < camsim.keysGiven; ++given) presses.push({ after: before, seen: now });
      before = now;
      requestAnimationFrame(look);
    };
    look();
  });

  // A held key is given at once, then again 30 times a second from half a second on. The times are
  // the page's own, so that a busy machine can only slow the repeats, which the test allows.
  test('holding "+", then "-", repeats each as a held key does', async (t) => {
    if (session.skipping(t)) return;
    const touch = await runningOnPhone();
    let keys = 'enter 1';
    for (const key of ['+', '-']) {
      const before = await keysGiven();
      await recordPresses();
      await touch('touchStart', [await keyCentre(key)]);
      await waitUntil(session.page, `31 presses of the held "${key}"`, (n) => camsim.keysGiven >= n, before + 31, 10000);
      await touch('touchEnd', []);
      const given = (await keysGiven()) - before;
      await waitForPolls(15);
      assert.equal(await keysGiven(), before + given, `"${key}": no more after the release`);
      // The longest the repeats can have taken, from the frame before the one press to the frame
      // that saw the other: a timer never fires early, so on a sound page it is never too short.
      const presses = await session.page.evaluate(() => window.presses);
      const longest = (from, to) => presses[to].seen - presses[from].after;
      assert.ok(longest(0, 1) >= 500, `"${key}": the first repeat at most ${longest(0, 1).toFixed(0)} ms after the press`);
      assert.ok(longest(1, 30) >= 29 * 32, `"${key}": 29 repeats within ${longest(1, 30).toFixed(0)} ms, more than 30 a second`);
      keys += ` ${key}*${given}`;
      await waitForPolls(5);
      const replay = replayPng(keys, ['--frames', '100']);
      assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, `"${key}": dfi as after ${keys}`);
    }
    const menu = await session.page.locator('#keys .key[data-key="+"]').evaluate((button) => {
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      button.dispatchEvent(e);
      return e.defaultPrevented;
    });
    assert.ok(menu, 'a long press opens no menu over the key');
  });

  // A held key ends with its finger: lifted off the key, cancelled, or joined by a second finger.
  test('a held key stops when its finger leaves it, the touch is cancelled or a second finger comes', async (t) => {
    if (session.skipping(t)) return;
    const touch = await runningOnPhone();
    const plus = await keyCentre('+');
    const far = await keyCentre('q');
    for (const [name, end, lifted] of [
      ['slid off', () => touch('touchMove', [{ ...plus, y: plus.y - 200 }]), true],
      ['cancelled', () => touch('touchCancel', []), false],
      ['a second finger', () => touch('touchStart', [plus, far]), true],
    ]) {
      const before = await keysGiven();
      await touch('touchStart', [plus]);
      await waitUntil(session.page, `${name}: the held "+" repeating`, (n) => camsim.keysGiven >= n, before + 3, 10000);
      await end();
      const stopped = await keysGiven();
      await waitForPolls(15);  // a repeat that went on would give some seven presses meanwhile
      assert.equal(await keysGiven(), stopped, `${name}: no more presses`);
      if (lifted) await touch('touchEnd', []);
      assert.equal(await keysGiven(), stopped, `${name}: none at the lift`);
    }
    assert.equal(await session.page.evaluate(() => camsim.status), 'running', 'the second finger on "q" ended nothing');
  });

  test('a pinch over the keys presses none of them', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], PHONE);
    await session.page.locator('#screen').tap();
    await waitForPolls(3);
    const touch = await touches();
    const [q, g] = [await keyCentre('q'), await keyCentre('g')];
    const before = await keysGiven();
    await touch('touchStart', [q]);
    await touch('touchStart', [q, g]);
    await touch('touchMove', [{ ...q, x: q.x - 10 }, { ...g, x: g.x + 10 }]);
    await touch('touchEnd', [g]);
    await touch('touchEnd', []);
    await waitForPolls(3);
    assert.equal(await keysGiven(), before, 'no key given');
    assert.equal(await session.page.evaluate(() => camsim.status), 'running');
  });

  test('landscape: the keys beside the picture, all on a small phone; buttons of 44 pixels', async (t) => {
    if (session.skipping(t)) return;
    for (const viewport of [{ width: 844, height: 390 }, { width: 568, height: 320 }]) {
      await openAt([], { ...PHONE, viewport });
      const layout = await session.page.evaluate(() => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const keys = [...document.querySelectorAll('#keys .key')].map((k) => k.getBoundingClientRect());
        const buttons = [...document.querySelectorAll('#lines button')].map((b) => b.getBoundingClientRect());
        return { canvasRight: canvas.right, canvasHeight: canvas.height, canvasTop: canvas.top,
          left: Math.min(...keys.map((k) => k.left)), right: Math.max(...keys.map((k) => k.right)),
          top: Math.min(...keys.map((k) => k.top)), bottom: Math.max(...keys.map((k) => k.bottom)),
          smallest: Math.min(...keys.map((k) => Math.min(k.width, k.height))),
          buttons: Math.min(...buttons.map((b) => b.height)), linesBottom: buttons.length ? Math.max(...buttons.map((b) => b.bottom)) : 0 };
      });
      const name = `${viewport.width} x ${viewport.height}: ${JSON.stringify(layout)}`;
      assert.ok(layout.left >= layout.canvasRight && layout.right <= viewport.width, name);
      assert.ok(layout.top >= 0 && layout.bottom <= viewport.height, `every key on the screen, ${name}`);
      assert.ok(layout.smallest >= 44 && layout.buttons >= 44, `44 pixels, ${name}`);
      // Within the screen but for the box's fraction of a pixel.
      assert.ok(layout.canvasTop > -0.5 && layout.linesBottom < viewport.height + 0.5 && layout.canvasHeight > 150, name);
      await session.close();
    }
  });

  test('the link\'s address wraps within the screen, to be copied by hand', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], { ...PHONE, locale: 'en-US' });
    await session.page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('refused')); });
    await session.page.locator('#link').tap();
    await waitForText(session.page, '#linked', /^Link: /);
    const line = await session.page.evaluate(() => {
      const box = document.getElementById('linked').getBoundingClientRect();
      return { left: box.left, right: box.right, text: document.getElementById('linked').innerText };
    });
    assert.ok(line.left >= 0 && line.right <= PHONE.viewport.width, `the line from ${line.left} to ${line.right}`);
    assert.equal(line.text, `Link: ${await session.page.evaluate(() => location.href)}`, 'the whole address, not copied');
  });
});

describe('start values from the address', () => {
  test('?M=3&N=1.5 sets them before the title, as --set does; the link gives them back', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ viewport: VIEWPORT, permissions: ['clipboard-read', 'clipboard-write'], locale: 'en-US' }, '?M=3&N=1.5');
    assert.ok(await session.page.locator('#refused').isHidden());
    await press('x');
    await press('1');
    const replay = replayPng('x 1', ['--frames', '5', '--lang', 'en', '--set', 'M=3', '--set', 'N=1.5']);
    assert.equal(await differencesFromPresented(replay, M_N_ROW), 0, 'M=%3.00 and N=%1.50');
    assert.ok((await differencesFromPresented(replayPng('x 1', ['--frames', '5', '--lang', 'en']), M_N_ROW)) > 0, 'not the defaults');

    await press(' ');
    await press(' ');
    await press('-');  // Alpha(P) lowered by the program's step, 0.1 in single precision
    await session.page.locator('#link').click();
    await waitForText(session.page, '#linked', /^Link copied: /);
    const link = await session.page.evaluate(() => location.href);
    const query = new URL(link).searchParams;
    assert.deepEqual([query.get('M'), query.get('N'), query.get('AlphaP'), query.get('dfi'), query.get('B')],
      ['3', '1.5', String(2 - Math.fround(0.1)), '30', '1']);
    assert.equal(await session.page.evaluate(() => navigator.clipboard.readText()), link, 'the link is copied');

    await session.page.goto(link);
    await waitForFirstPicture(session.page);
    await press('x');
    await press('1');
    const edited = replayPng('x 1', ['--frames', '5', '--lang', 'en', '--set', 'M=3', '--set', 'N=1.5', '--set', `AlphaP=${query.get('AlphaP')}`]);
    assert.equal(await differencesFromPresented(edited, { x: 0, y: 4 * 8, width: 290, height: 3 * 8 }), 0,
      'the linked values, Alpha(P) to N');
    await session.close();
  });

  // A class set's links name the variant: the page shows it and keeps it from the program.
  test('?variant=7 is shown beside the picture in the page\'s language, and is no start value', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ viewport: VIEWPORT }, '?variant=7&M=3&N=1.5&lang=en');
    const label = session.page.locator('#variant');
    assert.equal(await label.innerText(), 'Variant 7');
    assert.ok(await session.page.locator('#refused').isHidden(), 'variant= is not given to the program');
    const settings = new URLSearchParams(await session.page.evaluate(() => camsim.currentSettings()));
    assert.deepEqual([settings.get('M'), settings.get('N'), settings.has('variant')], ['3', '1.5', false]);
    const [picture, shown] = [await session.page.locator('#screen').boundingBox(), await label.boundingBox()];
    assert.ok(shown.y >= picture.y + picture.height - 1 || shown.x >= picture.x + picture.width - 1,
      `the label ${JSON.stringify(shown)} beside the picture ${JSON.stringify(picture)}`);
    await session.page.locator('#language').click();
    assert.equal(await label.innerText(), 'Вариант 7');
    // The link gives the running values and keeps the variant, so that the page opened from it, and
    // the downloads' names after it, still say whose mechanism it is.
    await session.page.locator('#link').click();
    await waitForText(session.page, '#linked', /^Ссылка/);
    const linked = new URL(await session.page.evaluate(() => location.href)).searchParams;
    assert.deepEqual([linked.get('variant'), linked.get('M'), linked.get('N')], ['7', '3', '1.5'], 'the link\'s address');
    assert.ok((await session.page.locator('#linked').innerText()).includes('variant=7'), 'the link shown');
    await session.close();

    await session.open({ viewport: VIEWPORT }, '?variant=x&M=3');
    assert.ok(await session.page.locator('#variant').isHidden(), 'no number, no label');
    assert.ok((await session.page.locator('#refused').innerText()).includes('variant=x'), 'named as refused');
    await session.close();
  });

  test('refused and unknown values are named in one line and ignored; the rest applies', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ viewport: VIEWPORT, locale: 'en-US' }, '?A=1%00&dfi=0&M=zz&colour=2&N=1.5');
    const line = await session.page.locator('#refused').innerText();
    assert.ok(!line.includes('\n'), 'one line');
    assert.equal(await session.page.locator('#refused').getAttribute('aria-live'), 'polite', 'a live region');
    for (const part of ['A=1%00 (A must be greater than 0, at least 2.2250738585072014e-308)', 'dfi=0', 'dfi must be a whole number 1 or more', 'M=zz',
      'M must be a finite number', 'colour=2', 'one of AlphaP'])
      assert.ok(line.includes(part), `${JSON.stringify(part)} in ${JSON.stringify(line)}`);
    assert.ok(!line.includes('N=1.5'));
    await press('x');
    await press('1');
    const replay = replayPng('x 1', ['--frames', '5', '--lang', 'en', '--set', 'N=1.5']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, 'dfi= 30');
    assert.equal(await differencesFromPresented(replay, M_N_ROW), 0, 'M=%2.00 and N=%1.50');
  });
  // A "+" in the address is a sign, as in "1e+2"; the link writes large values in that form and
  // they must read back as written.
  test('numbers with a signed exponent in the address, and the large values the link writes', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1'], { viewport: VIEWPORT, locale: 'en-US' }, '?dfi=1e+2&M=-1.5E+1&N=25e-1');
    assert.ok(await session.page.locator('#refused').isHidden(), await session.page.locator('#refused').innerText());
    const replay = replayPng('x 1', ['--frames', '5', '--lang', 'en', '--set', 'dfi=100', '--set', 'M=-15', '--set', 'N=2.5']);
    assert.equal(await differencesFromPresented(replay, DFI_ROW), 0, 'dfi= 100');
    assert.equal(await differencesFromPresented(replay, M_N_ROW), 0, 'M=-15.00 and N=2.50');
    await session.close();

    await openAt([], { viewport: VIEWPORT, locale: 'en-US' }, '?dfi=1e15&M=-1e300&A=1.5e20&B=2.5e-300');
    await session.page.locator('#link').click();
    await waitForText(session.page, '#linked', /^Link (copied: )?/);
    const link = await session.page.evaluate(() => location.href);
    for (const part of ['dfi=1e+15', 'M=-1e+300', 'A=1.5e+20', 'B=2.5e-300']) assert.ok(link.includes(part), `${part} in ${link}`);
    const written = await session.page.evaluate(() => camsim.currentSettings());
    await session.page.goto(link);
    await waitForFirstPicture(session.page);
    assert.ok(await session.page.locator('#refused').isHidden(), await session.page.locator('#refused').innerText());
    assert.equal(await session.page.evaluate(() => camsim.currentSettings()), written, 'the link reads back as written');
  });
});

// The page's clock module driven with chosen wake times: the milliseconds each sequence of waits
// takes out of the program's clock. A slow frame counts in full; a wait of more than a second, or
// one across which the page was hidden, counts as one frame (the running mean of the waits).
describe('the program\'s clock', () => {
  test('only long waits and hidden ones are cut, to one frame', async (t) => {
    if (session.skipping(t)) return;
    await openAt([], { viewport: VIEWPORT });
    const cases = [
      { name: 'frames of 60 a second', waits: [16.7, 16.7, 16.7], hiddenBefore: -1, cut: [0, 0] },
      { name: 'slow frames of 0.3 and 0.9 s', waits: [300, 900], hiddenBefore: -1, cut: [0, 0] },
      { name: 'a wait of 1.5 s', waits: [16.7, 1500], hiddenBefore: -1, cut: [1500 - 40, 1500 - 10] },
      { name: 'a wait of 0.5 s across a hidden page', waits: [16.7, 500], hiddenBefore: 1, cut: [500 - 40, 500 - 10] },
      { name: 'a frame after the hidden one', waits: [500, 16.7], hiddenBefore: 0, cut: [500 - 40, 500 - 10] },
    ];
    const got = await session.page.evaluate(async (cases) => {
      const clock = await import('./clock.js');
      const setHidden = (hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      // Milliseconds between the local time and the program's clock, to the clock's hundredths.
      const behind = () => {
        const now = new Date(performance.timeOrigin + performance.now());
        const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
        return now.getTime() - midnight - clock.timeOfDay() * 10;
      };
      return cases.map(({ waits, hiddenBefore }) => {
        clock.resetClock();
        const before = behind();
        let at = performance.now();
        clock.wake(at);
        waits.forEach((wait, i) => {
          if (i === hiddenBefore) setHidden(true);
          at += wait;
          clock.wake(at);
          if (i === hiddenBefore) setHidden(false);
        });
        return behind() - before;
      });
    }, cases);
    cases.forEach(({ name, cut: [least, most] }, i) =>
      assert.ok(got[i] >= least - 10 && got[i] <= most + 10, `${name}: ${got[i]} ms cut, not ${least} … ${most}`));
  });
});

describe('a tab hidden behind another', () => {
  // Behind another tab the page may run no frames (hidden, or its animation frames held back): a
  // wait of more than a second counts as one frame of the program's clock, so the cam neither
  // jumps nor stalls when the tab comes back. The page's frames are sampled all along, away too.
  test('the cam goes on at its speed after 5 s behind a second tab', async (t) => {
    if (session.skipping(t)) return;
    await openAt(['x', '1'], { viewport: VIEWPORT }, '');
    await waitForPolls(120);  // the frame rate is measured
    const sampling = sampleMotion(session.page, 1e9, 6500);
    const other = await session.context.newPage();
    await other.goto(session.address());
    await other.bringToFront();
    await other.waitForTimeout(5000);
    await other.close();
    await session.page.bringToFront();
    const across = await sampling;
    const back = motionOf(await sampleMotion(session.page, 60, 10000));
    const waits = longWaits(across);
    t.diagnostic(`${across.length} frames sampled in ${motionOf(across).seconds.toFixed(1)} s; waits cut: ` +
      `${JSON.stringify(waits.map((w) => [w.seconds, w.clock, w.degrees].map((x) => Number(x.toFixed(2)))))}; ` +
      `then ${(back.degrees / back.estimated).toFixed(1)} degrees a second (30 expected)`);
    const away = motionOf(across);
    assert.ok(away.clock <= away.seconds + 0.1, `the program's clock ran ${away.clock.toFixed(2)} s in ${away.seconds.toFixed(2)} s`);
    for (const { seconds, clock, degrees } of waits)
      assert.ok(clock < 0.2 && degrees < 5,
        `a wait of ${seconds.toFixed(2)} s: the program's clock ran ${clock.toFixed(2)} s and the cam turned ${degrees.toFixed(1)} degrees`);
    assert.ok(back.frames >= 60, `${back.frames} frames after the tab came back`);
    const speed = back.degrees / back.estimated;
    assert.ok(speed >= 27 && speed <= 33, `after the tab came back: ${speed.toFixed(1)} degrees a second of estimated frame time`);
  });
});

describe('offline, after one visit', () => {
  let own;
  after(() => {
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
    if (session.skipping(t)) return;
    own = await serveUnder('/class/cam/');
    const here = `http://127.0.0.1:${own.address().port}/class/cam/`;
    const manifest = JSON.parse(readFileSync(join(WEB, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, './');
    const icon = readFileSync(join(WEB, manifest.icons[0].src));
    assert.equal(icon.readUInt32BE(16), 512, 'a 512-pixel icon');
    assert.equal(manifest.icons[0].sizes, '512x512');

    await session.newContext({ viewport: VIEWPORT });
    await session.show(here);
    const ready = await session.page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 15000))]));
    assert.ok(ready, 'the service worker has kept the files');
    await session.context.setOffline(true);
    own.closeAllConnections();
    await new Promise((resolve) => own.close(resolve));
    own = null;
    await session.page.reload();
    await waitForFirstPicture(session.page);
    assert.equal(await differencesFromPresented(replayPng('')), 0, 'the title');
    await press('x');
    await press('1');
    await waitForPolls(30);
    const first = await screenshot();
    await waitForPolls(10);
    assert.ok(await differIn(first, await screenshot(), CAM_WINDOW), 'the cam turns');
  });
});
