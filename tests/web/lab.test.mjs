// The exact-motion panel, the run's files and the page's language in a real browser: the panel's
// place beside the picture, its exact curves against the motion's own scaling with the speed, the
// files against camsim-replay's of the same kind, the texts by the browser's language and lang=.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { localesWithoutTable, pageLanguages, switchTo } from './languages.mjs';
import { assertStarAsModelled } from './star_model.mjs';
import { browserSession } from './session.mjs';
import { waitForText, waitUntil } from './waits.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LOW_PHONE = { viewport: { width: 568, height: 320 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const session = browserSession(WEB, { contextOptions: { acceptDownloads: true, locale: 'en-US' } });

// From the title into the simulation.
async function run() {
  const title = await session.page.evaluate(() => camsim.screenText());
  await session.page.keyboard.press('x');
  await waitUntil(session.page, 'the menu after the title', (shown) => camsim.screenText() !== shown && /^ *4\./m.test(camsim.screenText()), title);
  await session.page.keyboard.press('1');
  await waitUntil(session.page, 'the simulation after "1"', () => /Fi=/.test(camsim.screenText() || ''));
}

// camsim-replay's output of the last option, a file; its --summary goes to standard output. It
// speaks English, as the pages of these tests do, whatever the locale of the shell that runs them.
const ENGLISH = { ...process.env, LC_ALL: 'C' };
function replaySummary(args) {
  return execFileSync(REPLAY, [...args, '--summary'], { stdio: ['ignore', 'pipe', 'pipe'], env: ENGLISH });
}

function replay(args) {
  const folder = mkdtempSync(join(tmpdir(), 'camsim-lab-'));
  try {
    const file = join(folder, 'out');
    execFileSync(REPLAY, [...args, file], { stdio: ['ignore', 'ignore', 'pipe'], env: ENGLISH });
    return readFileSync(file);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function download(kind) {
  const [file] = await Promise.all([session.page.waitForEvent('download'), session.page.click(`[data-download="${kind}"]`)]);
  const path = await file.path();
  return { name: file.suggestedFilename(), bytes: readFileSync(path) };
}

// The help overlay over the frozen picture.
const waitForOverlay = () => waitUntil(session.page, 'the help overlay', () => /(Для возврата нажмите пробел|Press Space to return)/.test(camsim.screenText() || ''));

const lines = (bytes) => bytes.toString('utf8').trimEnd().split('\n');
const box = (selector) => session.page.locator(selector).boundingBox();

// The plotted estimates are the program's history tables, as the graph window has them: held
// still by the help overlay, beside the tables' CSV (columns 1 … 4: Xkt, Ykt, Xktt, Yktt). The
// entries that the start-up wrote (its 20 frames and the few after them up to the third sample),
// where the cam has not come back since, are left out.
async function assertEstimatesAreTables(columns) {
  await session.page.keyboard.press('h');
  await waitForOverlay();
  // The panel redraws the estimates a few times a second: it is waited for until it shows the
  // tables, then compared for the message.
  const shownOrStartUp = (held, table, column, i) => table.slice(0, 360).every((row, d) =>
    held.values[i + 1][d] === (row[column] === 0 ? null : row[column]) || held.values[i + 1][d] === null);
  await waitUntil(session.page, `the plotted estimates ${columns} to be the held history tables`, (columns) => {
    const held = camsim.plotted(), table = camsim.historyCsv().trimEnd().split('\n').slice(1).map((row) => row.split(',').map(Number));
    return columns.every((column, i) => table.slice(0, 360).every((row, d) =>
      held.values[i + 1][d] === (row[column] === 0 ? null : row[column]) || held.values[i + 1][d] === null));
  }, columns);
  const [held, csv] = await session.page.evaluate(() => [camsim.plotted(), camsim.historyCsv()]);
  const table = csv.trimEnd().split('\n').slice(1).map((row) => row.split(',').map(Number));
  columns.forEach((column, i) => {
    const expected = table.slice(0, 360).map((row) => (row[column] === 0 ? null : row[column]));
    assert.ok(shownOrStartUp(held, table, column, i), `series ${i + 1}: the history table's column ${column}`);
    const left = expected.filter((v, d) => v !== null && held.values[i + 1][d] === null).length;
    assert.ok(left <= 30, `series ${i + 1}: ${left} entries left out, more than the start-up's frames`);
    assert.ok(expected.filter((v) => v !== null).length - left >= 10, `series ${i + 1}: values to compare`);
  });
}

describe('the exact-motion panel', () => {
  test('beside the picture on a desktop, under it on phones; it never covers the picture', async (t) => {
    if (session.skipping(t)) return;
    for (const [name, options, beside] of [['desktop', DESKTOP, true], ['portrait phone', PHONE, false],
      ['low landscape phone', LOW_PHONE, false]]) {
      await session.open(options, '?M=3&N=1.5');
      const before = await box('#screen');
      await session.page.click('#show-lab');
      const [screen, lab] = [await box('#screen'), await box('#lab')];
      const apart = lab.x >= screen.x + screen.width || lab.y >= screen.y + screen.height;
      assert.ok(apart, `${name}: the panel ${JSON.stringify(lab)} covers the picture ${JSON.stringify(screen)}`);
      assert.equal(lab.x >= screen.x + screen.width, beside, `${name}: beside the picture`);
      assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, `${name}: the picture stays 4:3`);
      if (!beside) assert.ok(screen.width >= before.width * 0.9, `${name}: the picture keeps its size, ${before.width} → ${screen.width}`);
      await session.page.click('#show-lab');
      assert.ok(await session.page.locator('#lab').isHidden(), `${name}: the button hides it again`);
      await session.close();
    }
  });

  test('the exact curves follow a change of speed at once; "g" shows the accelerations', async (t) => {
    if (session.skipping(t)) return;
    // A turn in 1.2 s, so that the last whole turn after the start-up comes soon.
    await session.open(DESKTOP, '?M=3&N=1.5&dfi=300');
    await session.page.click('#show-lab');
    await run();
    await waitUntil(session.page, 'the exact curves and 20 estimates', () => camsim.plotted()?.exactFor !== null &&
      camsim.plotted().data[1].filter((v) => v !== null).length >= 20, null, 10000);
    const slow = await session.page.evaluate(() => camsim.plotted());
    assert.match(slow.axis, /velocity, length units\/s/);
    assert.equal(slow.data[0].length, 360);
    assert.deepEqual([slow.data[0][0], slow.data[0][359]], [0, 359], 'one turn by whole degree');
    await assertEstimatesAreTables([1, 2]);
    await session.page.keyboard.press(' ');   // the overlay's Space: the frames run again
    await session.page.keyboard.press('+');   // dfi 301: the velocities scale by 301/300
    await waitUntil(session.page, 'the exact curves of dfi 301', () => camsim.plotted().exactFor?.dfi === 301);
    const fast = await session.page.evaluate(() => camsim.plotted());
    for (const series of [3, 4])
      for (const d of [45, 90, 200]) {
        if (slow.values[series][d] === null) continue;
        const ratio = fast.values[series][d] / slow.values[series][d];
        assert.ok(Math.abs(ratio - 301 / 300) < 1e-9, `series ${series} at ${d}°: ${slow.values[series][d]} → ${fast.values[series][d]}`);
      }
    // The errors come with the last whole turn after the start-up, before the overlay holds the run.
    await waitUntil(session.page, 'a whole turn after the start-up', () => /^Last whole turn/.test(document.getElementById('turn').textContent), null, 10000);
    await session.page.keyboard.press('g');
    await waitUntil(session.page, 'the accelerations\' axis after "g"', () => /acceleration/.test(camsim.plotted().axis));
    const accelerations = await session.page.evaluate(() => camsim.plotted());
    await assertEstimatesAreTables([3, 4]);
    assert.notDeepEqual(accelerations.values[3], fast.values[3], 'the exact accelerations in place of the velocities');
    // The errors under the plot follow the mode: the accelerations' rows.
    await waitUntil(session.page, 'the accelerations\' errors under the plot', () => /Xktt[\s\S]*Yktt/.test(document.getElementById('errors').textContent));
  });
});

// The program's parameters that the exact curves depend on, from its settable values.
async function programParameters() {
  return session.page.evaluate(() => Object.fromEntries(new URLSearchParams(camsim.currentSettings())));
}

// The plotted exact curves' parameters disagree with the program's: the names of those that do.
function disagreeing(exactFor, settings) {
  return Object.keys(exactFor).filter((name) => name in settings && Number(settings[name]) !== exactFor[name]);
}

describe('the exact curves belong to the mechanism shown', () => {
  test('after "5", "+", "-" and Space then "+", no other mechanism\'s curves at any sampled moment', async (t) => {
    if (session.skipping(t)) return;
    await session.open(DESKTOP, '?M=3&N=1.5');
    await session.page.click('#show-lab');
    await run();
    await session.page.waitForFunction(() => camsim.plotted()?.exactFor !== null, null, { timeout: 10000 });
    const times = [];
    for (const keys of [['5'], ['5'], ['+'], ['-'], [' ', '+'], ['5'], ['-']]) {
      const before = await session.page.evaluate(() => camsim.currentSettings());
      const previous = Object.fromEntries(new URLSearchParams(before));
      for (const key of keys) await session.page.keyboard.press(key);
      await session.page.waitForFunction((shown) => camsim.currentSettings() !== shown, before, { timeout: 5000 })
        .catch(() => assert.fail(`${keys}: the program's values did not change`));
      const from = Date.now();
      let right = null;
      while (right === null) {
        const [plotted, settings] = await session.page.evaluate(() => [camsim.plotted(),
          Object.fromEntries(new URLSearchParams(camsim.currentSettings()))]);
        if (plotted.exactFor !== null) {
          const wrong = disagreeing(plotted.exactFor, settings);
          assert.deepEqual(wrong, [], `after ${JSON.stringify(keys)}: curves of other ${wrong} drawn`);
          right = Date.now() - from;
        } else {
          assert.match(plotted.note, /being computed/, `after ${JSON.stringify(keys)}: the note while computing`);
          // Meanwhile the curves before the keys stay, dimmed.
          if (plotted.dimmedFor !== null) {
            assert.deepEqual(disagreeing(plotted.dimmedFor, previous), [], `after ${JSON.stringify(keys)}: the dimmed curves are those before`);
            assert.ok(plotted.exactStroke.every((stroke) => /^#[0-9a-f]{6}[0-9a-f]{2}$/i.test(stroke)), `after ${JSON.stringify(keys)}: dimmed ${plotted.exactStroke}`);
          }
          assert.ok(Date.now() - from < 5000, `after ${JSON.stringify(keys)}: waited 5 s for the right curves`);
        }
      }
      times.push(`${keys.join('').replace(' ', 'Space ')} ${right} ms`);
    }
    console.log(`camsim page: the right exact curves after ${times.join(', ')} (goal: within 500 ms)`);
  });

  test('no message goes to a worker while the panel is hidden', async (t) => {
    if (session.skipping(t)) return;
    await session.newContext(DESKTOP);
    await session.context.addInitScript(() => {
      window.workerMessages = 0;
      window.workersMade = 0;
      const Made = window.Worker;
      window.Worker = class extends Made {
        constructor(...args) {
          super(...args);
          window.workersMade += 1;
        }

        postMessage(...args) {
          window.workerMessages += 1;
          return super.postMessage(...args);
        }
      };
    });
    await session.show(session.address('?M=3&N=1.5'));
    await run();
    const polls = await session.page.evaluate(() => camsim.polls);
    await session.page.waitForFunction((n) => camsim.polls >= n + 60, polls);
    assert.deepEqual(await session.page.evaluate(() => [workersMade, workerMessages]), [0, 0], 'workers made, messages');
    await session.page.click('#show-lab');
    await session.page.waitForFunction(() => camsim.plotted()?.exactFor !== null, null, { timeout: 10000 });
    await session.page.click('#show-lab');
    const sent = await session.page.evaluate(() => workerMessages);
    assert.ok(sent > 0, 'messages while shown');
    const hiddenAt = await session.page.evaluate(() => camsim.polls);
    await session.page.keyboard.press('+');   // a change while hidden asks for nothing either
    await session.page.waitForFunction((n) => camsim.polls >= n + 60, hiddenAt);
    assert.equal(await session.page.evaluate(() => workerMessages), sent, 'messages after the panel was hidden');
  });
});

describe('the figure can be read for every mechanism', () => {
  // The exact values of the plotted series 3 and 4 before they are held within the range: the
  // marks of series 5 stand where a value was held at the edge.
  async function settledPlot(query, keys, estimatesWanted = 60) {
    await session.open(DESKTOP, query);
    await session.page.click('#show-lab');
    await run();
    for (const key of keys) await session.page.keyboard.press(key);
    await waitUntil(session.page, 'the exact curves of the shown mechanism', () => camsim.plotted()?.exactFor &&
      !/being computed/.test(camsim.plotted().note), null, 10000);
    await session.page.waitForFunction((wanted) => camsim.plotted().values[1].filter((v) => v !== null).length >= wanted,
      estimatesWanted, { timeout: 20000 });
    return session.page.evaluate(() => camsim.plotted());
  }

  test('range rule: the trochoid\'s spikes held at the edge and named, the star\'s jumps, the disc at rest', async (t) => {
    if (session.skipping(t)) return;
    // The trochoid's velocities: the corners' spikes (about 56 against the bulk's 1) lie far
    // beyond the bulk of the values.
    const trochoid = await settledPlot('?profile=1', []);
    assert.match(trochoid.axis, /velocity/);
    const [low, high] = trochoid.range;
    assert.ok(high - low < 10, `trochoid: the range ${low} … ${high} is the bulk's`);
    const held = trochoid.values.slice(1, 5).flat().filter((v) => v !== null);
    const inside = held.filter((v) => v > low && v < high).length;
    assert.ok(inside >= 0.9 * held.length, `trochoid: ${inside} of ${held.length} exact values inside ${low} … ${high}`);
    const marks = trochoid.data[5].map((v, d) => [v, d]).filter(([v]) => v !== null);
    assert.ok(marks.length > 0, 'trochoid: values beyond the axis are marked');
    for (const [v, d] of marks) assert.ok(v === low || v === high, `trochoid: the mark at ${d}° is at an edge: ${v}`);
    assert.match(trochoid.note, new RegExp(`${marks[0][1]}°.*beyond the axis.*corners`), 'trochoid: the note names the degrees');
    for (const series of [1, 2, 3, 4])
      for (const [d, v] of trochoid.data[series].entries())
        if (v !== null) assert.ok(v >= low && v <= high, `trochoid: series ${series} at ${d}° (${v}) within the range`);

    // The star: the rocker rests on a cusp's tip, which moves with the cam, until the contact jumps
    // to the next tip; the exact curves break there and the note names the five jumps.
    await session.close();
    const star = await settledPlot('?profile=1&M=4&N=4&dfi=60', [], 20);
    assert.match(star.note, /^At (\d+°(, )?){5} the contact jumps from one point of the profile to another\./, 'star: the note');
    assertStarAsModelled(star, 60, 'star');

    // The disc about its centre: zero within rounding, on the small fixed range.
    await session.close();
    // Its estimates are 0, which the graph window hides under its zero line, once the first
    // frames have passed (they turn the cam by whole steps at the starting frame rate of one a
    // second, and their estimate is replaced as the cam comes round): the range is waited for.
    await settledPlot('?M=2&N=2&AlphaC=2&BettaC=2&AlphaP=2&BettaP=2', [], 0);
    await waitUntil(session.page, 'the disc\'s range about zero', () => camsim.plotted().range.join() === '-0.01,0.01', null, 10000)
      .catch(async (error) => assert.fail(`${error.message}; the range is ${(await session.page.evaluate(() => camsim.plotted().range)).join(' … ')}`));
    assert.equal(await session.page.evaluate(() => camsim.plotted().note), '', 'disc: no note');
  });

  test('the start-up: its estimates are left out of the figure and the errors, and said so', async (t) => {
    if (session.skipping(t)) return;
    // At 30 degrees a second a turn after the start-up takes 12 s: the panel is looked at before.
    const plotted = await settledPlot('?M=3&N=1.5', [], 40);
    const csv = await session.page.evaluate(() => camsim.historyCsv());
    const table = csv.trimEnd().split('\n').slice(1).map((row) => row.split(',').map(Number));
    // The start-up's 20 frames turned 30 degrees each, a sample each: their entries, 30 degrees
    // apart, and the few frames after them up to the third sample.
    const left = table.slice(0, 360).map((row, d) => (row[1] !== 0 && plotted.values[1][d] === null ? d : null))
      .filter((d) => d !== null);
    assert.ok(left.length >= 8 && left.length <= 30, `the start-up's entries left out: ${left}`);
    assert.doesNotMatch(plotted.note, /short peaks/, 'no short peaks for the start-up');
    assert.match(await session.page.evaluate(() => document.getElementById('turn').textContent),
      /not yet made a whole turn after the start-up \(frames 1 to 2\d, whose estimates/);
  });

  test('values near the largest double: a finite range, a few ticks, and the program goes on', async (t) => {
    if (session.skipping(t)) return;
    // The cam's centre at the largest double: one value of about 1e307 once the others overflow.
    const plotted = await settledPlot('?profile=1&M=5&N=4.999999999999999e-06&BettaC=1.7976931348623157e%2B308&dfi=179',
      ['+', '+', '+', '+', '+'], 20);
    const [low, high] = plotted.range;
    assert.ok(Number.isFinite(low) && Number.isFinite(high) && low < high && Number.isFinite(high - low),
      `the range ${low} … ${high}`);
    assert.ok(plotted.ticks[1].length <= 11, `${plotted.ticks[1].length} ticks`);
    const polls = await session.page.evaluate(() => camsim.polls);
    await session.page.waitForFunction((n) => camsim.polls >= n + 60, polls, { timeout: 10000 })
      .catch(() => assert.fail('the program\'s frames stopped with the panel shown'));
  });

  test('the legend draws each series as the plot does: estimates as dots, exact values as solid lines', async (t) => {
    if (session.skipping(t)) return;
    await session.open(DESKTOP, '?M=3&N=1.5');
    await session.page.click('#show-lab');
    const plotted = await waitUntil(session.page, 'the panel\'s plot', () => camsim.plotted());
    for (const [i, label] of plotted.labels.entries()) {
      const entry = plotted.legend.find((e) => e.label === label);
      assert.ok(entry, `a legend entry for ${label}`);
      const kind = /estimated/.test(label) ? 'points' : /exact/.test(label) ? 'line' : 'clipped';
      assert.equal(entry.kind, kind, `${label}: the legend's symbol`);
      if (kind !== 'clipped') assert.equal(plotted.drawn[i], kind, `${label}: drawn as`);
      assert.equal(entry.dashed, plotted.dashed[i], `${label}: dashed in the legend as in the plot`);
      assert.equal(plotted.dashed[i], false, `${label}: not dashed`);
    }
  });
});

describe('the figure while new curves are computed', () => {
  // The trochoid's curves take longest: while they come the previous ones stay, dimmed, on the same
  // axis, and nothing above the note moves.
  test('after "+" on the trochoid the table stays where it stands, the previous curves dimmed meanwhile', async (t) => {
    if (session.skipping(t)) return;
    await session.open(DESKTOP, '?profile=1&M=3&N=1.5');
    await session.page.click('#show-lab');
    await run();
    await waitUntil(session.page, 'the trochoid\'s exact curves', () => camsim.plotted()?.exactFor?.profile === 1, null, 10000);
    await waitUntil(session.page, 'a whole turn in the table', () => !document.getElementById('errors').hidden &&
      document.getElementById('errors').rows.length > 1, null, 20000);
    for (let i = 0; i < 3; ++i) {
      const seen = await session.page.evaluate(async () => {
        const place = () => document.getElementById('errors').getBoundingClientRect().top;
        const dfi = camsim.stateNumbers(['dfi']).dfi;
        const first = place();
        const tops = new Set([first]);
        let dimmed = 0;
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: '+', code: 'Equal', bubbles: true, cancelable: true }));
        const until = performance.now() + 5000;
        while (!(camsim.plotted().exactFor?.dfi > dfi) && performance.now() < until) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
          tops.add(place());
          if (camsim.plotted().dimmedFor?.dfi === dfi) dimmed += 1;
        }
        return { tops: [...tops], dimmed, done: camsim.plotted().exactFor?.dfi > dfi };
      });
      assert.ok(seen.done, 'the new curves came within 5 s');
      assert.equal(seen.tops.length, 1, `the table's top: ${seen.tops.join(', ')}`);
      assert.ok(seen.dimmed > 0, 'the previous curves drawn dimmed while the new ones came');
    }
  });
});

describe('the panel on phones and tablets', () => {
  // Under the picture, the panel lands at the window's top; beside it, it is in the window at once.
  // A download keeps the page where it was scrolled to.
  test('"Exact motion" brings the panel into view; a download leaves the scroll as it is', async (t) => {
    if (session.skipping(t)) return;
    const folder = process.env.CAMSIM_SHOTS || null;
    for (const [width, height] of [[568, 320], [390, 844], [844, 390], [1024, 768]]) {
      await session.open({ viewport: { width, height }, deviceScaleFactor: 2, hasTouch: true, isMobile: true }, '?M=3&N=1.5');
      await session.page.tap('#show-lab');
      const landed = () => session.page.evaluate(() => ({ under: document.body.classList.contains('lab-under'),
        top: document.getElementById('lab').getBoundingClientRect().top }));
      const scrolled = () => session.page.evaluate(() => [document.body.scrollTop, document.scrollingElement.scrollTop]);
      const where = await waitUntil(session.page, `${width} × ${height}: the panel in view`, ([h]) => {
        const box = document.getElementById('lab').getBoundingClientRect();
        return (document.body.classList.contains('lab-under') ? Math.abs(box.top) <= 1 : box.top >= 0 && box.bottom <= h) &&
          { top: box.top };
      }, [height]).catch(async (error) => assert.fail(`${error.message}: ${JSON.stringify(await landed())}`));
      assert.ok(where);
      // The panel's text and curves settle first: its exact curves drawn, and the scroll the same over
      // a few frames, so that a line the panel adds meanwhile is not taken for the download's doing.
      await waitUntil(session.page, 'the panel\'s exact curves', () => camsim.plotted()?.exactFor);
      await session.page.locator('[data-download="history"]').scrollIntoViewIfNeeded();
      const settled = () => session.page.evaluate(async () => {
        const read = () => document.scrollingElement.scrollTop;
        const until = performance.now() + 5000;
        for (let same = 0, last = read(); same < 5 && performance.now() < until;) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
          same = read() === last ? same + 1 : 0;
          last = read();
        }
        return true;
      });
      await settled();
      const before = await scrolled();
      await Promise.all([session.page.waitForEvent('download', { timeout: 5000 }), session.page.tap('[data-download="history"]')]);
      assert.deepEqual(await scrolled(), before, `${width} × ${height}: the page's scroll after a download`);
      if (folder) await session.page.screenshot({ path: join(folder, `lab-${width}x${height}.png`) });
      await session.close();
    }
  });
});

describe('the run\'s files', () => {
  // The semi-axes with the data window's two decimals and no zeros at their end.
  test('a file\'s name keeps each semi-axis\'s digits', async (t) => {
    if (session.skipping(t)) return;
    for (const [query, name] of [['?M=1.25&N=0.5', 'camsim-ellipse-M1.25-N0.5-screen.png'],
      ['?profile=1&M=12.75&N=3.004', 'camsim-trochoid-M12.75-N3-screen.png'],
      ['?M=0.07&N=2', 'camsim-ellipse-M0.07-N2-screen.png']]) {
      await session.open(DESKTOP, query);
      await session.page.click('#show-lab');
      assert.equal((await download('screen')).name, name, query);
      await session.close();
    }
  });

  test('each file arrives, named by the profile and semi-axes, as camsim-replay writes its kind', async (t) => {
    if (session.skipping(t)) return;
    await session.open(DESKTOP, '?M=3.000000014901161&N=1.5&dfi=360');
    const screen = await download('screen').catch(() => null);
    assert.equal(screen, null, 'no panel, no buttons shown');
    await session.page.click('#show-lab');
    // On the title the picture is camsim-replay's, rows repeated to 4:3.
    const title = await download('screen');
    assert.equal(title.name, 'camsim-ellipse-M3-N1.5-screen.png');
    const expected = replay(['--set', 'M=3.000000014901161', '--set', 'N=1.5', '--set', 'dfi=360', '--lang', 'en', '--png-aspect', '4:3', '--png']);
    const same = await session.page.evaluate(async ([a, b]) => {
      const pixels = async (base64) => {
        const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        return [bitmap.width, bitmap.height, canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data];
      };
      const [[w1, h1, p1], [w2, h2, p2]] = [await pixels(a), await pixels(b)];
      let differing = 0;
      for (let i = 0; i < p1.length; ++i) if (p1[i] !== p2[i]) differing += 1;
      return { sizes: [w1, h1, w2, h2], differing };
    }, [title.bytes.toString('base64'), expected.toString('base64')]);
    assert.deepEqual(same, { sizes: [640, 480, 640, 480], differing: 0 });

    await session.close();
    // A class set's variant leads the names.
    await session.open(DESKTOP, '?variant=12&M=3.000000014901161&N=1.5&dfi=360');
    await session.page.click('#show-lab');
    assert.equal((await download('screen')).name, 'camsim-variant12-ellipse-M3-N1.5-screen.png');
    await session.close();
    await session.open(DESKTOP, '?M=3.000000014901161&N=1.5&dfi=360');
    await session.page.click('#show-lab');

    await run();
    await waitUntil(session.page, 'a last whole turn in the panel', () => /Last whole turn/.test(document.getElementById('turn').textContent),
      null, 20000);
    // The help overlay holds the run still: the panel and the files then show the same frames.
    await session.page.keyboard.press('h');
    await waitForOverlay();
    const frames = 800;
    const set = ['--keys', 'x 1', '--set', 'M=3.000000014901161', '--set', 'N=1.5', '--frames', String(frames)];
    const history = await download('history');
    assert.equal(history.name, 'camsim-ellipse-M3-N1.5-history.csv');
    const replayHistory = lines(replay([...set, '--history']));
    assert.equal(lines(history.bytes)[0], replayHistory[0], 'the history header');
    assert.equal(lines(history.bytes).length, replayHistory.length, 'the history rows');

    const summary = await download('summary');
    assert.equal(summary.name, 'camsim-ellipse-M3-N1.5-summary.txt');
    const replayed = lines(replaySummary(set));
    const shape = (text) => text.map((line) => line.replace(/\d+(\.\d+)?(e[-+]\d+)?/g, '#'));
    assert.deepEqual(shape(lines(summary.bytes)), shape(replayed), 'the summary\'s lines and columns');
    // The panel shows the summary's numbers for the shown quantities, once it has the held frame.
    const [, first, last] = /frames (\d+) to (\d+)/.exec(summary.bytes.toString());
    // Each quantity's row: its name, its largest and its mean error, as the summary's row has them.
    const errorRows = ['Xkt', 'Ykt'].map((name) => new RegExp(`^(${name}) +(\\S+) +(\\S+)$`, 'm').exec(summary.bytes.toString()).slice(1));
    await waitUntil(session.page, `the panel's errors to show the rows ${JSON.stringify(errorRows)}`,
      (rows) => rows.every((row) => Array.from(document.querySelectorAll('#errors tr'),
        (tr) => Array.from(tr.cells, (cell) => cell.textContent).join(' ')).includes(row.join(' '))), errorRows);
    assert.match(await session.page.locator('#turn').innerText(), new RegExp(`frames ${first} to ${last},`),
      'the panel\'s line names the summary\'s frames');

    const exact = await download('exact');
    assert.equal(exact.name, 'camsim-ellipse-M3-N1.5-exact.csv');
    const replayExact = lines(replay([...set, '--exact']));
    const rows = lines(exact.bytes);
    assert.equal(rows[0], replayExact[0], 'the exact table\'s header');
    const frameColumn = rows.slice(1).map((row) => Number(row.split(',')[0]));
    assert.ok(frameColumn[0] <= Number(first) && frameColumn.at(-1) >= Number(last),
      `the turn's frames ${first} … ${last} within ${frameColumn[0]} … ${frameColumn.at(-1)}`);
    assert.ok(frameColumn.every((frame, i) => i === 0 || frame === frameColumn[i - 1] + 1), 'one row a frame');
    const columns = (row) => row.split(',').length;
    assert.equal(columns(rows[1]), columns(replayExact[1]), 'a row\'s columns');
  });
});

describe('the page\'s language', () => {
  test('by the browser\'s language, lang= over it; the switch sets the address and the link keeps it', async (t) => {
    if (session.skipping(t)) return;
    await session.open(DESKTOP);
    const [other] = localesWithoutTable(await pageLanguages(session.page));
    await session.close();
    for (const [locale, query, expected] of [['ru-RU', '', 'ru'], ['en-US', '', 'en'], [other.locale, '', 'en'],
      ['ru-RU', '?lang=en', 'en'], ['en-US', '?lang=ru', 'ru']]) {
      await session.open({ ...DESKTOP, locale }, query);
      const texts = await session.page.evaluate(() => [document.documentElement.lang, document.getElementById('show-keys').textContent,
        document.querySelector('[data-key="g"]').textContent, document.getElementById('hint').textContent,
        document.getElementById('restart').textContent, document.getElementById('keys').getAttribute('aria-label')]);
      const words = expected === 'ru' ? ['ru', 'Клавиши', 'gграфик', /^Программа управляется с клавиатуры/, 'Запустить снова', 'Экранные клавиши']
        : ['en', 'Keys', 'ggraph', /^The program is keyboard-driven/, 'Start again', 'On-screen keys'];
      for (let i = 0; i < words.length; ++i)
        if (words[i] instanceof RegExp) assert.match(texts[i], words[i], `${locale} ${query}`);
        else assert.equal(texts[i], words[i], `${locale} ${query}: text ${i}`);
      await session.close();
    }
    await session.open({ ...DESKTOP, locale: 'en-US', permissions: ['clipboard-read', 'clipboard-write'] }, '?lang=en&M=3');
    await switchTo(session.page, 'ru');
    assert.equal(await session.page.locator('#show-keys').textContent(), 'Клавиши');
    assert.equal(new URL(session.page.url()).search, '?M=3&lang=ru', 'the one lang= in the address is the choice');
    await session.page.click('#link');
    await waitForText(session.page, '#linked', /^Ссылка скопирована: .*&lang=ru$/);
  });
});
