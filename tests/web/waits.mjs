// Waits that name what they wait for, and the cam's motion as the program itself measures it.
// Each wait polls the page for the state it checks, bounded by seconds; its failure says what it
// waited for and what it saw last.

// Resolves to the page function's value once it is truthy.
export async function waitUntil(page, what, fn, arg, timeout = 5000) {
  try {
    return await (await page.waitForFunction(fn, arg, { timeout })).jsonValue();
  } catch (error) {
    throw new Error(`waited ${timeout / 1000} s for ${what}: ${error.message.split('\n')[0]}`);
  }
}

// The program's first picture: it runs and has presented a page (its start takes the longest
// wait).
export function waitForFirstPicture(page) {
  return waitUntil(page, 'the program\'s first picture',
    () => window.camsim && camsim.status === 'running' && camsim.presents > 0, null, 30000);
}

// The text of an element once it matches a pattern.
export async function waitForText(page, selector, pattern, timeout = 5000) {
  try {
    await page.waitForFunction(([selector, source, flags]) => {
      const element = document.querySelector(selector);
      return element && !element.hidden && new RegExp(source, flags).test(element.innerText);
    }, [selector, pattern.source, pattern.flags], { timeout });
  } catch {
    const seen = await page.evaluate((selector) => document.querySelector(selector)?.innerText ?? null, selector);
    throw new Error(`waited ${timeout / 1000} s for ${selector} to read ${pattern}: it read ${JSON.stringify(seen)}`);
  }
  return page.locator(selector).innerText();
}

const TIMING = ['Fi', 'fps', 'frameStart'];
const DEG_PER_RAD = 57.29999923706055;

// The program's state at every animation frame until it has run `frames` more frames (or the
// time is up): its angle, frame rate estimate and clock, with the page's own time.
export function sampleMotion(page, frames, timeout = 30000) {
  return page.evaluate(async ([frames, timeout, names]) => {
    const read = () => ({ polls: camsim.polls, at: performance.now(), ...camsim.stateNumbers(names) });
    const samples = [read()];
    const target = samples[0].polls + frames, until = performance.now() + timeout;
    while (camsim.polls < target && performance.now() < until) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const sample = read();
      if (sample.polls !== samples.at(-1).polls) samples.push(sample);
    }
    return samples;
  }, [frames, timeout, TIMING]);
}

// What the samples say of the motion: the degrees the cam turned; the seconds its frame-rate rule
// gave those frames (each frame 1 / fps, the estimate from the measured time of the 20 frames
// before), over which the cam turns at dfi degrees a second; the seconds the program's clock
// advanced; and the page's own seconds.
export function motionOf(samples) {
  let degrees = 0, estimated = 0;
  for (let i = 1; i < samples.length; ++i) {
    const [from, to] = [samples[i - 1], samples[i]];
    const turn = 2 * Math.PI;
    degrees += (((to.Fi - from.Fi) % turn) + turn) % turn * DEG_PER_RAD;
    estimated += (to.polls - from.polls) / to.fps;
  }
  const [first, last] = [samples[0], samples.at(-1)];
  return { degrees, estimated, frames: last.polls - first.polls, clock: last.frameStart - first.frameStart,
    seconds: (last.at - first.at) / 1000 };
}

// The waits between two frames of the samples that the page's clock surely cuts (a tenth of a
// second over its limit of one, since the two read the time at slightly different moments): the
// page's seconds, the seconds the program's clock advanced and the degrees the cam turned.
export function longWaits(samples) {
  const waits = [];
  for (let i = 1; i < samples.length; ++i) {
    const pair = [samples[i - 1], samples[i]];
    if (pair[1].at - pair[0].at > 1100) {
      const { seconds, clock, degrees } = motionOf(pair);
      waits.push({ seconds, clock, degrees });
    }
  }
  return waits;
}
