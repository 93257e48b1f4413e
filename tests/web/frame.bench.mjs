// The page's frame in headless chromium: the main thread's whole time per frame at three sizes
// (Chrome's TaskDuration: the program's frame, putting its rows on the canvas, style, layout,
// paint and the commit to the compositor) and the frame rate beside the page's own frame figure,
// and the mean frame with the exact-motion panel hidden and shown. Each figure is printed beside
// its goal; none fails a run. Environment: CAMSIM_WEB (the built page).
import { describe, test } from 'node:test';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserSession } from './session.mjs';
import { waitUntil } from './waits.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const session = browserSession(WEB, { sayWhySkipped: true });

// Lets the program poll the keys a number of times (one poll per frame of the simulation), or
// until it sleeps.
async function waitForPolls(count, timeout = 10000) {
  const target = (await session.page.evaluate(() => camsim.polls)) + count;
  await waitUntil(session.page, `${count} more key polls (to poll ${target}) or the program asleep`,
    (n) => camsim.polls >= n || camsim.sleeping, target, timeout);
}

// The simulation of an elongated cam, from the title.
async function openSimulation(options) {
  await session.open(options, '?M=3&N=1.5');
  for (const key of ['x', '1']) {
    await session.page.keyboard.press(key);
    await waitForPolls(3);
  }
  await waitUntil(session.page, 'the simulation after "1"', () => /Fi=/.test(camsim.screenText() || ''));
}

describe('the frame\'s cost at every size', () => {
  test('main-thread time and frame rate while the cam turns', async (t) => {
    if (session.skipping(t)) return;
    for (const [width, height, ratio, goal] of [[1280, 800, 1, 2], [3840, 2160, 1, 3], [3840, 2160, 2, 3]]) {
      await openSimulation({ viewport: { width, height }, deviceScaleFactor: ratio });
      await waitForPolls(60);
      const cdp = await session.context.newCDPSession(session.page);
      await cdp.send('Performance.enable');
      const sample = async () => {
        const { metrics } = await cdp.send('Performance.getMetrics');
        return { task: metrics.find((m) => m.name === 'TaskDuration').value, polls: await session.page.evaluate(() => camsim.polls),
          at: performance.now() };
      };
      const from = await sample();
      await session.page.waitForTimeout(3000);
      const to = await sample();
      const frames = to.polls - from.polls;
      if (frames <= 0) {
        t.diagnostic(`${width} x ${height} at ${ratio}: no frame in 3 s`);
      } else {
        const own = await session.page.evaluate((n) => camsim.frameStats(n), frames);
        t.diagnostic(`${width} x ${height} at ${ratio}: ${(frames * 1000 / (to.at - from.at)).toFixed(1)} frames a second ` +
          `(goal: 60), main thread ${((to.task - from.task) * 1000 / frames).toFixed(2)} ms a frame (goal: at most ${goal} ms), ` +
          `the page's own frame ${own.mean.toFixed(2)} ms`);
      }
      await session.close();
    }
  });
});

describe('the panel\'s cost', () => {
  test('the mean frame with the panel hidden and shown', async (t) => {
    if (session.skipping(t)) return;
    await openSimulation({ viewport: { width: 1280, height: 720 } });
    const mean = async () => {
      await session.page.waitForTimeout(5000);
      return session.page.evaluate(() => camsim.frameStats(250).mean);
    };
    const hidden = await mean();
    await session.page.click('#show-lab');
    const shown = await mean();
    t.diagnostic(`camsim page frame: ${hidden.toFixed(2)} ms without the panel, ${shown.toFixed(2)} ms with it ` +
      `(goal: at most 1.0 ms); the panel adds ${(shown - hidden).toFixed(2)} ms (goal: at most 0.2 ms)`);
  });
});
