// The one file (make web-single) opened from a disk with every network request refused, as a class
// gets it on a USB stick: it runs, takes its address's start values, plots, downloads and links; on
// a phone, its touch keys and its text for screen readers. The served page: installable as an app,
// and its link shown as a QR code that reads back to the link.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import jsQR from 'jsqr';
import { launchPersistentChromium } from './chromium.mjs';
import { browserSession } from './session.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const VERSION = /^project\(.* VERSION ([0-9.]+)/m.exec(readFileSync(join(ROOT, 'CMakeLists.txt'), 'utf8'))[1];
const SINGLE = process.env.CAMSIM_SINGLE || join(ROOT, 'build', `camsim-${VERSION}.html`);
const GOAL_BYTES = 1024 * 1024;
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const WAIT = { timeout: 10000 };

const session = browserSession(WEB);
let requests = [];   // every request the page or its worker made, refused or not

// The one file from the disk; any request for anything but the file itself is refused.
async function openFile(options, query) {
  const context = await session.newContext({ acceptDownloads: true, ...options });
  requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const file = pathToFileURL(SINGLE).href;
  await context.route('**/*', (route) =>
    (route.request().url().split('?')[0] === file ? route.continue() : route.abort('internetdisconnected')));
  await session.show(`${file}${query}`);
}

// From the title through the menu into the simulation, by the given way of pressing a key.
async function run(press) {
  const title = await session.page.evaluate(() => camsim.screenText());
  await press('x');
  await session.page.waitForFunction((shown) => camsim.screenText() !== shown, title, WAIT);
  await press('1');
  await session.page.waitForFunction(() => /Fi=/.test(camsim.screenText() || ''), null, WAIT);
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
    if (session.skipping(t)) return;
    await openFile(DESKTOP, '?M=3&N=1.5');
    const settings = new URLSearchParams(await session.page.evaluate(() => camsim.currentSettings()));
    assert.deepEqual([settings.get('M'), settings.get('N')], ['3', '1.5'], 'the start values of the address');
    assert.match(await session.page.evaluate(() => camsim.screenText()), /\S/, 'the title\'s text');
    await run((key) => session.page.keyboard.press(key));
    await session.page.click('#show-lab');
    await session.page.waitForFunction(() => camsim.plotted()?.data[3].some((v) => v !== null), null, WAIT);
    const [file] = await Promise.all([session.page.waitForEvent('download', WAIT), session.page.click('[data-download="history"]')]);
    assert.equal(file.suggestedFilename(), 'camsim-ellipse-M3-N1.5-history.csv', 'the download\'s name');
    const history = readFileSync(await file.path(), 'utf8').split('\n');
    assert.ok(history.length > 360, `the history table arrives: ${history.length} lines`);
    assert.equal(history[0], (await session.page.evaluate(() => camsim.historyCsv())).split('\n')[0], 'its header');
    await session.page.click('#link');
    await session.page.waitForFunction(() => !document.getElementById('linked').hidden, null, WAIT);
    const link = new URL(await session.page.evaluate(() => location.href));
    assert.equal(`${link.protocol}//${link.pathname}`, `file://${pathToFileURL(SINGLE).pathname}`, 'the link is the file');
    assert.deepEqual([link.searchParams.get('M'), link.searchParams.get('N')], ['3', '1.5'], 'the link\'s values');
    assert.ok(await session.page.locator('#code').isHidden(), 'no QR code of a file on a disk');
    assert.equal(await session.page.evaluate(() => camsim.serviceWorker === null), true, 'no service worker');
    assert.match(await session.page.evaluate(() => document.querySelector('link[rel="icon"]')?.href), /^data:image\/png;base64,/,
      'the icon inside');
    assert.deepEqual(leaving(), [], 'no request leaves the file');
  });

  test('a class set\'s variant address: the file shows the variant and takes its values', async (t) => {
    if (session.skipping(t)) return;
    await openFile(DESKTOP, '?variant=4&profile=0&M=2.5&N=1.5&dfi=25&lang=en');
    assert.equal(await session.page.locator('#variant').innerText(), 'Variant 4');
    assert.ok(await session.page.locator('#refused').isHidden(), 'variant= is the page\'s own');
    const settings = new URLSearchParams(await session.page.evaluate(() => camsim.currentSettings()));
    assert.deepEqual([settings.get('M'), settings.get('N'), settings.get('dfi')], ['2.5', '1.5', '25']);
    assert.deepEqual(leaving(), [], 'no request leaves the file');
  });

  test('on a phone: the touch keys run it, and its text is there for a screen reader', async (t) => {
    if (session.skipping(t)) return;
    await openFile(PHONE, '');
    await run((key) => session.page.locator(`[data-key="${key === 'x' ? 'Enter' : key}"]`).tap());
    await session.page.waitForFunction(() => /Fi=/.test(document.getElementById('screen-text').textContent), null, WAIT);
    const hint = await session.page.locator('#hint').innerText();
    await session.page.locator('#language').tap();
    await session.page.waitForFunction((before) => document.getElementById('hint').innerText !== before, hint, WAIT);
    assert.deepEqual(leaving(), [], 'no request leaves the file');
  });
});

describe('the served page', () => {
  test('chromium finds it installable as an app', async (t) => {
    if (session.skipping(t)) return;
    const profile = mkdtempSync(join(tmpdir(), 'camsim-profile-'));
    t.after(() => rmSync(profile, { recursive: true, force: true }));
    const launched = await launchPersistentChromium(profile, DESKTOP);
    if (launched.cannotStart) return t.skip(launched.cannotStart);
    const context = session.adopt(launched.context);
    await session.show(session.address(), context.pages()[0] || await context.newPage());
    const cdp = await context.newCDPSession(session.page);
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
    if (session.skipping(t)) return;
    await session.open(PHONE, '?M=3&N=1.5');
    await session.page.locator('#link').tap();
    await session.page.waitForFunction(() => !document.getElementById('code').hidden, null, WAIT);
    const [link, picture] = await session.page.evaluate(() => {
      const canvas = document.getElementById('qr');
      const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      return [location.href, { data: Array.from(data), width, height }];
    });
    const read = jsQR(Uint8ClampedArray.from(picture.data), picture.width, picture.height);
    assert.ok(read, 'the QR code reads');
    assert.equal(read.data, link, 'the QR code is the link');
    assert.match(link, /[?&]M=3&/, 'the link has the start values');
    const box = await session.page.locator('#qr').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= PHONE.viewport.width, `the code within the screen: ${JSON.stringify(box)}`);
  });
});
