// The page in chromium for SOAK_WEB_SECONDS (600) with random keys: the page's JavaScript heap and
// the program's heap must end where they were after the first minute (within LIMIT), and no error
// may reach the console. Usage: CAMSIM_WEB=build-web node tests/web/soak.mjs
import { loadavg } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../host/web/serve.mjs';
import { launchChromium, pageAddress } from './chromium.mjs';
import { waitForFirstPicture } from './waits.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const SECONDS = Number(process.env.SOAK_WEB_SECONDS || 600);
const WARM_UP_SECONDS = Math.min(60, SECONDS / 4);
const LIMIT = 0.05;
// Every key the program acts on but those that end it ("q", and "4" in the menu); "x" and Enter
// leave the title, "1" resumes from the menu, Space from the help overlay.
const KEYS = [' ', '-', '+', 'g', '5', 'h', 'm', '1', '2', '3', '0', 'x', 'Enter', 'ArrowUp'];

const server = await serve(WEB);
const { browser, cannotStart } = await launchChromium();
if (!browser) {
  console.error(`camsim soak: ${cannotStart}`);
  server.close();
  process.exit(1);
}
const errors = [];
let keys = 0;
try {
  const page = await browser.newPage();
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageAddress(server, '?M=3&N=1.5'));
  await waitForFirstPicture(page);
  const cdp = await page.context().newCDPSession(page);

  const measure = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    const program = await page.evaluate(() => camsim.memory());
    return { js: usedSize, heapTop: program ? program.heapTop : NaN, polls: await page.evaluate(() => camsim.polls) };
  };
  const run = async (until) => {
    while (Date.now() < until) {
      await page.keyboard.press(KEYS[Math.floor(Math.random() * KEYS.length)]);
      keys += 1;
      await page.waitForTimeout(20 + Math.random() * 60);
    }
  };

  const start = Date.now();
  await page.keyboard.press('x');
  await page.keyboard.press('1');
  await run(start + WARM_UP_SECONDS * 1000);
  const first = await measure();
  await run(start + SECONDS * 1000);
  const last = await measure();
  const status = await page.evaluate(() => camsim.status);

  const change = (a, b) => (b - a) / a;
  const mb = (bytes) => (bytes / 1048576).toFixed(2);
  const percent = (x) => `${x >= 0 ? '+' : ''}${(100 * x).toFixed(1)} %`;
  const jsChange = change(first.js, last.js), heapChange = change(first.heapTop, last.heapTop);
  console.log(`soak-web: ${SECONDS} s, ${keys} random keys, ${last.polls} key polls; load average ` +
    loadavg().map((l) => l.toFixed(1)).join(' '));
  console.log(`  JavaScript heap: ${mb(first.js)} MB after ${WARM_UP_SECONDS} s, ${mb(last.js)} MB at the end ` +
    `(${percent(jsChange)}, limit ±${100 * LIMIT} %)`);
  console.log(`  program heap top: ${mb(first.heapTop)} MB after ${WARM_UP_SECONDS} s, ${mb(last.heapTop)} MB at the end ` +
    `(${percent(heapChange)}, limit ±${100 * LIMIT} %)`);
  console.log(`  console errors: ${errors.length}${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}; program ${status}`);
  const held = Math.abs(jsChange) <= LIMIT && Math.abs(heapChange) <= LIMIT && errors.length === 0 && status === 'running';
  console.log(held ? 'soak-web: passed' : 'soak-web: FAILED');
  process.exitCode = held ? 0 : 1;
} finally {
  await browser.close();
  server.close();
}
