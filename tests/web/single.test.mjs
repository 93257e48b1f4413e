// The one file (make web-single) opened from a disk with every network request refused, as a class
// gets it on a USB stick: it runs, takes its address's start values, plots, downloads and links; on
// a phone, its touch keys and its text for screen readers. The served page: installable as an app,
// and its link shown as a QR code that reads back to the link.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import jsQR from 'jsqr';
import { closeSession, launchPersistentChromium, openSession } from './chromium.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const VERSION = /^project\(.* VERSION ([0-9.]+)/m.exec(readFileSync(join(ROOT, 'CMakeLists.txt'), 'utf8'))[1];
const SINGLE = process.env.CAMSIM_SINGLE || join(ROOT, 'build', `camsim-${VERSION}.html`);
const GOAL_BYTES = 1024 * 1024;
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const WAIT = { timeout: 10000 };

let server, browser, context, page, cannotStart = null;
let requests = [];   // every request the page or its worker made, refused or not

before(async () => {
  ({ server, browser, cannotStart } = await openSession(WEB));
});
after(() => closeSession({ server, browser }));
afterEach(async () => {
  if (context) await context.close();
  context = page = null;
});

function skipping(t) {
  if (cannotStart) t.skip(cannotStart);
  return Boolean(cannotStart);
}

async function waitRunning() {
  await page.waitForFunction(() => window.camsim && camsim.status === 'running' && camsim.presents > 0,
    null, { timeout: 30000 });
}

// The one file from the disk; any request for anything but the file itself is refused.
async function openFile(options, query) {
  context = await browser.newContext({ acceptDownloads: true, ...options });
  requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const file = pathToFileURL(SINGLE).href;
  await context.route('**/*', (route) =>
    (route.request().url().split('?')[0] === file ? route.continue() : route.abort('internetdisconnected')));
  page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`${pathToFileURL(SINGLE).href}${query}`);
  await waitRunning();
}

async function openServed(options, query = '') {
  context = await browser.newContext(options);
  page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await waitRunning();
}

// From the title through the menu into the simulation, by the given way of pressing a key.
async function run(press) {
  const title = await page.evaluate(() => camsim.screenText());
  await press('x');
  await page.waitForFunction((shown) => camsim.screenText() !== shown, title, WAIT);
  await press('1');
  await page.waitForFunction(() => /Fi=/.test(camsim.screenText() || ''), null, WAIT);
}

// Requests that left the file: anything but the file itself and the blobs it makes of its parts.
const leaving = () => requests.filter((url) => !url.startsWith('blob:') && url.split('?')[0] !== pathToFileURL(SINGLE).href);

describe('the one file', { skip: !statSync(SINGLE, { throwIfNoEntry: false }) && `no ${SINGLE} (make web-single)` }, () => {
  test('its size, beside the goal', () => {
    const size = statSync(SINGLE).size;
    console.log(`one file: ${(size / 1024).toFixed(0)} KiB (goal: at most ${GOAL_BYTES / 1024} KiB)`);
    assert.ok(size <= GOAL_BYTES, `${size} bytes, more than the goal of ${GOAL_BYTES}`);
  });

  test('from a disk without a network: it runs with its address\'s values, plots, downloads and links', async (t) => {
    if (skipping(t)) return;
    await openFile(DESKTOP, '?M=3&N=1.5');
    const settings = new URLSearchParams(await page.evaluate(() => camsim.currentSettings()));
    assert.deepEqual([settings.get('M'), settings.get('N')], ['3', '1.5'], 'the start values of the address');
    assert.match(await page.evaluate(() => camsim.screenText()), /\S/, 'the title\'s text');
    await run((key) => page.keyboard.press(key));
    await page.click('#show-lab');
    await page.waitForFunction(() => camsim.plotted()?.data[3].some((v) => v !== null), null, WAIT);
    const [file] = await Promise.all([page.waitForEvent('download', WAIT), page.click('[data-download="history"]')]);
    assert.equal(file.suggestedFilename(), 'camsim-ellipse-M3-N1.5-history.csv', 'the download\'s name');
    const history = readFileSync(await file.path(), 'utf8').split('\n');
    assert.ok(history.length > 360, `the history table arrives: ${history.length} lines`);
    assert.equal(history[0], (await page.evaluate(() => camsim.historyCsv())).split('\n')[0], 'its header');
    await page.click('#link');
    await page.waitForFunction(() => !document.getElementById('linked').hidden, null, WAIT);
    const link = new URL(await page.evaluate(() => location.href));
    assert.equal(`${link.protocol}//${link.pathname}`, `file://${pathToFileURL(SINGLE).pathname}`, 'the link is the file');
    assert.deepEqual([link.searchParams.get('M'), link.searchParams.get('N')], ['3', '1.5'], 'the link\'s values');
    assert.ok(await page.locator('#code').isHidden(), 'no QR code of a file on a disk');
    assert.equal(await page.evaluate(() => camsim.serviceWorker === null), true, 'no service worker');
    assert.match(await page.evaluate(() => document.querySelector('link[rel="icon"]')?.href), /^data:image\/png;base64,/,
      'the icon inside');
    assert.deepEqual(leaving(), [], 'no request leaves the file');
  });

  test('on a phone: the touch keys run it, and its text is there for a screen reader', async (t) => {
    if (skipping(t)) return;
    await openFile(PHONE, '');
    await run((key) => page.locator(`[data-key="${key === 'x' ? 'Enter' : key}"]`).tap());
    await page.waitForFunction(() => /Fi=/.test(document.getElementById('screen-text').textContent), null, WAIT);
    const hint = await page.locator('#hint').innerText();
    await page.locator('#language').tap();
    await page.waitForFunction((before) => document.getElementById('hint').innerText !== before, hint, WAIT);
    assert.deepEqual(leaving(), [], 'no request leaves the file');
  });
});

describe('the served page', () => {
  test('chromium finds it installable as an app', async (t) => {
    if (skipping(t)) return;
    const profile = mkdtempSync(join(tmpdir(), 'camsim-profile-'));
    t.after(() => rmSync(profile, { recursive: true, force: true }));
    const launched = await launchPersistentChromium(profile, DESKTOP);
    if (launched.cannotStart) return t.skip(launched.cannotStart);
    context = launched.context;
    page = context.pages()[0] || await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitRunning();
    const cdp = await context.newCDPSession(page);
    // The manifest and its icons are fetched after the page loads: the check is asked again until
    // they are in, a few seconds at the most.
    let errors;
    for (const until = Date.now() + 10000; Date.now() < until;) {
      ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await new Promise((done) => setTimeout(done, 200));
    }
    assert.deepEqual(errors, [], 'installability errors');
    const { url, data } = await cdp.send('Page.getAppManifest');
    const manifest = JSON.parse(data);
    assert.ok(url.endsWith('/manifest.webmanifest'));
    for (const [name, side] of [['icon-192.png', 192], ['icon.png', 512]]) {
      const png = readFileSync(join(WEB, name));
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [side, side], `${name}: its width and height`);
      assert.ok(manifest.icons.some((icon) => icon.src === name && icon.sizes === `${side}x${side}`), `${name} in the manifest`);
    }
  });

  test('the link button shows the link as a QR code that reads back to it', async (t) => {
    if (skipping(t)) return;
    await openServed(PHONE, '?M=3&N=1.5');
    await page.locator('#link').tap();
    await page.waitForFunction(() => !document.getElementById('code').hidden, null, WAIT);
    const [link, picture] = await page.evaluate(() => {
      const canvas = document.getElementById('qr');
      const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      return [location.href, { data: Array.from(data), width, height }];
    });
    const read = jsQR(Uint8ClampedArray.from(picture.data), picture.width, picture.height);
    assert.ok(read, 'the QR code reads');
    assert.equal(read.data, link, 'the QR code is the link');
    assert.match(link, /[?&]M=3&/, 'the link has the start values');
    const box = await page.locator('#qr').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= PHONE.viewport.width, `the code within the screen: ${JSON.stringify(box)}`);
  });
});
