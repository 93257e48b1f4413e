// The page's waiting: a waiting screen that shows the same picture sleeps until a key, a touch or
// a resize, and the simulation never does. The processor figures themselves are make bench-web's.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserSession } from './session.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');

// Each test's page at 1280 × 800.
const session = browserSession(WEB, { contextOptions: { viewport: { width: 1280, height: 800 } } });

// The page's animation frames: resolves after `count` of them.
const animationFrames = (count) => session.page.evaluate((n) => new Promise((done) => {
  const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
  next(n);
}), count);

async function waitAsleep(what) {
  await session.page.waitForFunction(() => camsim.sleeping, null, { timeout: 5000 })
    .catch(() => assert.fail(`${what}: the page did not go to sleep`));
  const polls = await session.page.evaluate(() => camsim.polls);
  await animationFrames(30);
  assert.equal(await session.page.evaluate(() => camsim.polls), polls, `${what}: polls while asleep`);
}

describe('the page\'s waiting', () => {
  test('the title, the menu, the pages and the overlay sleep until a key; the simulation never sleeps', async (t) => {
    if (session.skipping(t)) return;
    await session.open();
    await waitAsleep('title');
    for (const [key, what, screen] of [['x', 'menu', /1/], ['3', 'help page', /./], ['0', 'menu again', /1/],
      ['2', 'about page', /./], ['0', 'menu again', /1/]]) {
      const shown = await session.page.evaluate(() => camsim.screenText());
      await session.page.keyboard.press(key);
      await session.page.waitForFunction((before) => camsim.screenText() !== before, shown, { timeout: 5000 })
        .catch(() => assert.fail(`"${key}": the ${what} did not come`));
      assert.match(await session.page.evaluate(() => camsim.screenText()), screen, what);
      await waitAsleep(what);
    }
    // A resize wakes the page; it sleeps again with the same picture.
    const wakes = await session.page.evaluate(() => camsim.wakes);
    await session.page.setViewportSize({ width: 1000, height: 700 });
    await session.page.waitForFunction((n) => camsim.wakes > n, wakes, { timeout: 5000 })
      .catch(() => assert.fail('the resize did not wake the page'));
    await waitAsleep('menu after a resize');
    await session.page.keyboard.press('1');
    await session.page.waitForFunction(() => /Fi=/.test(camsim.screenText() || ''), null, { timeout: 5000 });
    const polls = await session.page.evaluate(() => camsim.polls);
    await session.page.waitForFunction((n) => camsim.polls >= n + 60 && !camsim.sleeping, polls, { timeout: 10000 })
      .catch(() => assert.fail('the simulation: 60 frames'));
    await session.page.keyboard.press('h');
    await waitAsleep('overlay');
    await session.page.keyboard.press(' ');
    await session.page.waitForFunction((n) => camsim.polls >= n + 30, await session.page.evaluate(() => camsim.polls), { timeout: 5000 })
      .catch(() => assert.fail('Space: the frames run again'));
  });
});

// A screen reads one key a pass: keys that came together are each read, the page sleeping again
// only when none is left.
describe('keys given together to a sleeping screen', () => {
  test('Enter and "1" in one go on the sleeping menu start the simulation', async (t) => {
    if (session.skipping(t)) return;
    await session.open();
    await session.page.keyboard.press('x');
    await session.page.waitForFunction(() => /^ *4\./m.test(camsim.screenText() || ''), null, { timeout: 5000 });
    await waitAsleep('menu');
    await session.page.evaluate(() => {
      const screen = document.getElementById('screen');
      for (const [key, code] of [['Enter', 'Enter'], ['1', 'Digit1']])
        screen.dispatchEvent(new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true }));
    });
    await session.page.waitForFunction(() => /Fi=/.test(camsim.screenText() || ''), null, { timeout: 5000 })
      .catch(() => assert.fail('"1" after Enter: the simulation did not start'));
  });
});

describe('the page\'s focus', () => {
  test('after "q" Tab stays on "Start again"; a touch hides the focus ring, a key shows it again', async (t) => {
    if (session.skipping(t)) return;
    await session.open({ hasTouch: true });
    const ring = () => session.page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
    await session.page.keyboard.press('x');
    await session.page.waitForFunction(() => /^ *4\./m.test(camsim.screenText() || ''), null, { timeout: 5000 });
    await session.page.waitForFunction(() => document.activeElement.id === 'screen');
    assert.equal(await ring(), 'solid', 'the ring after a key');
    await session.page.tap('#screen');
    assert.equal(await ring(), 'none', 'the ring after a touch');
    await session.page.keyboard.press('1');
    assert.equal(await ring(), 'solid', 'the ring after the next key');
    await session.page.waitForFunction(() => /Fi=/.test(camsim.screenText() || ''), null, { timeout: 5000 });
    await session.page.keyboard.press('q');
    await session.page.waitForFunction(() => camsim.status === 'ended', null, { timeout: 5000 });
    for (const key of ['Tab', 'Tab', 'Shift+Tab'])
      await session.page.keyboard.press(key).then(async () =>
        assert.equal(await session.page.evaluate(() => document.activeElement.id), 'restart', `after ${key}`));
  });
});
