// The page's processor time: all of chromium's processes (browser, renderer with its workers, GPU
// process), as /proc counts their user and system time, over a stretch of seconds on each screen,
// in headless chromium without a GPU at 1280 × 800. Each figure is printed beside its goal; none
// fails a run. Beside them, what this chromium costs by itself for a canvas of the picture's box
// that changes at every animation frame, below which no page that moves at the display's rate can
// go. Environment: CAMSIM_WEB (the built page), SECONDS_MEASURED (8).
import { readdirSync, readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { closeSession, openSession, pageAddress } from './chromium.mjs';
import { waitForFirstPicture } from './waits.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const MEASURED_S = Number(process.env.SECONDS_MEASURED || 8);
const TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const VIEWPORT = { width: 1280, height: 800 };

// What is measured: the address, the keys from the title, the panel shown or not, the goal in
// per cent of one core.
const CASES = [
  { name: 'simulation, ellipse', query: '?M=3&N=1.5', keys: ['x', '1'], goal: 10 },
  { name: 'simulation, trochoid', query: '?profile=1', keys: ['x', '1'], goal: 10 },
  { name: 'simulation, ellipse, panel shown', query: '?M=3&N=1.5', keys: ['x', '1'], lab: true, goal: 12 },
  { name: 'simulation, trochoid, panel shown', query: '?profile=1', keys: ['x', '1'], lab: true, goal: 12 },
  { name: 'title', query: '', keys: [], goal: 1 },
  { name: 'menu', query: '', keys: ['x'], goal: 1 },
  { name: 'help page', query: '', keys: ['x', '3'], goal: 1 },
  { name: 'about page', query: '', keys: ['x', '2'], goal: 1 },
  { name: 'help overlay', query: '', keys: ['x', '1', 'h'], goal: 1 },
  { name: 'ended', query: '', keys: ['x', '1', 'q'], goal: 1 },
];

// This process's descendants: chromium and all it started.
function descendants() {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const ours = new Map();
  const isOurs = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)?.parent ?? 0) if (p === process.pid) return true;
    return false;
  };
  for (const [pid, { ticks }] of parents) if (pid !== process.pid && isOurs(pid)) ours.set(pid, ticks);
  return ours;
}

// Processor ticks over the stretch: the processes alive at its end, less what each had used at
// its start.
async function measure() {
  const before = descendants();
  await new Promise((done) => setTimeout(done, MEASURED_S * 1000));
  let ticks = 0;
  for (const [pid, now] of descendants()) ticks += now - (before.get(pid) ?? 0);
  return (100 * ticks) / TICKS / MEASURED_S;
}

// A page of nothing but a canvas of the picture's size and box that changes `rows` × `columns`
// pixels at every animation frame (none: an animation-frame loop that draws nothing).
function bareCanvas(box, rows, columns) {
  return `<!doctype html><body style="margin:0">
<canvas width="640" height="350" style="width:${box.width}px;height:${box.height}px;image-rendering:${box.rendering}"></canvas>
<script>
const context = document.querySelector('canvas').getContext('2d');
const changed = ${rows} > 0 ? new ImageData(${Math.max(1, columns)}, ${Math.max(1, rows)}) : null;
let frame = 0;
function draw() {
  frame += 1;
  if (changed) {
    new Uint32Array(changed.data.buffer).fill(0xFF000000 | frame * 2654435761 & 0xFFFFFF);
    context.putImageData(changed, 0, 0);
  }
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
</script>`;
}

const FLOORS = [
  { name: 'an animation-frame loop that draws nothing', rows: 0, columns: 0 },
  { name: 'a canvas of the picture\'s box, one pixel changed at every animation frame', rows: 1, columns: 1 },
  { name: 'a canvas of the picture\'s box, all 640 × 350 pixels changed at every animation frame', rows: 350, columns: 640 },
];

async function measureFloors(browser, box) {
  for (const floor of FLOORS) {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.setContent(bareCanvas(box, floor.rows, floor.columns));
    await new Promise((done) => setTimeout(done, 2000));
    console.log(`this chromium alone, ${floor.name}: ${(await measure()).toFixed(1)} % of a core`);
    await context.close();
  }
}

const { server, browser, cannotStart } = await openSession(WEB);
if (!browser) {
  console.log(`camsim page CPU: not measured: ${cannotStart}`);
  await closeSession({ server, browser });
  process.exit(0);
}
try {
  let box = null;
  for (const c of CASES) {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.goto(pageAddress(server, c.query));
    await waitForFirstPicture(page);
    box ??= await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const { width, height } = screen.getBoundingClientRect();
      return { width, height, rendering: getComputedStyle(screen).imageRendering };
    });
    if (c.lab) await page.click('#show-lab');
    for (const key of c.keys) {
      const shown = await page.evaluate(() => camsim.screenText());
      await page.keyboard.press(key);
      await page.waitForFunction((before) => camsim.screenText() !== before || camsim.status === 'ended', shown,
        { timeout: 5000 });
    }
    // Settled: the panel's curves computed, a waiting screen asleep.
    await new Promise((done) => setTimeout(done, 2000));
    const share = await measure();
    console.log(`camsim page CPU, ${c.name}: ${share.toFixed(1)} % of a core (goal: at most ${c.goal} %)`);
    await context.close();
  }
  await measureFloors(browser, box);
} finally {
  await closeSession({ server, browser });
}
