// README's picture of the page with its exact-motion panel: the simulation of an ellipse after a
// whole turn, the panel beside it, in English, in a 1280 × 720 window.
// Usage: node tests/web/page-picture.mjs BUILD-WEB-FOLDER OUTPUT.png
import { serve } from '../../host/web/serve.mjs';
import { launchChromium, pageAddress } from './chromium.mjs';
import { waitForFirstPicture } from './waits.mjs';

const [folder, output] = process.argv.slice(2);
if (!folder || !output) {
  console.error('usage: node tests/web/page-picture.mjs BUILD-WEB-FOLDER OUTPUT.png');
  process.exit(2);
}
const server = await serve(folder);
const { browser, cannotStart } = await launchChromium();
if (!browser) {
  console.error(`page-picture: ${cannotStart}`);
  server.close();
  process.exit(1);
}
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: 'en-US' });
  const page = await context.newPage();
  await page.goto(pageAddress(server, '?M=3&N=1.5'));
  await waitForFirstPicture(page);
  await page.click('#show-lab');
  const title = await page.evaluate(() => camsim.screenText());
  await page.keyboard.press('x');
  await page.waitForFunction((shown) => camsim.screenText() !== shown, title);
  await page.waitForTimeout(300);
  await page.keyboard.press('1');
  await page.waitForFunction(() => /Last whole turn/.test(document.getElementById('turn').textContent),
    null, { timeout: 30000 });
  await page.waitForTimeout(14000);   // 12 s a turn at 30 degrees a second
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: output });
  await context.close();
} finally {
  await browser.close();
  server.close();
}
