// The page's picture against the program's own, for the browser tests of any engine: a page is
// anything with evaluate(fn, arg), as a Playwright page and the pages of engines.mjs are.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { digestOf } from '../../host/web/picture_digest.js';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const REPLAY = process.env.CAMSIM_REPLAY || join(ROOT, 'build', 'camsim-replay');
const PAGE_BYTES = 640 * 350 * 4;

// camsim-replay's shown page after the keys, with its options, as a 640 × 350 PNG in base64.
export function replayPng(keys, options = []) {
  const folder = mkdtempSync(join(tmpdir(), 'camsim-replay-'));
  const file = join(folder, 'page.png');
  try {
    execFileSync(REPLAY, ['--keys', keys, ...options, '--png', file], { stdio: ['ignore', 'ignore', 'pipe'] });
    return readFileSync(file).toString('base64');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The pixels of the presented page that differ from the expected picture (a PNG in base64, or the
// RGBA bytes of a page presented before), once none does or the time is up: { count, first }, the
// first as "(x, y)".
export function differencesFrom(page, expected, timeout = 5000) {
  return page.evaluate(async ({ expected, timeout }) => {
    let pixels = expected;
    if (typeof expected === 'string') {
      const image = new Image();
      image.src = `data:image/png;base64,${expected}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      canvas.getContext('2d').drawImage(image, 0, 0);
      pixels = canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    }
    const differing = () => {
      const { data, width } = camsim.presentedImage();
      let count = 0, first = null;
      for (let i = 0; i < data.length; i += 4)
        if (data[i] !== pixels[i] || data[i + 1] !== pixels[i + 1] || data[i + 2] !== pixels[i + 2]) {
          count += 1;
          first ??= `(${(i / 4) % width}, ${Math.floor(i / 4 / width)})`;
        }
      return { count, first };
    };
    const until = performance.now() + timeout;
    let seen = differing();
    while (seen.count > 0 && performance.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 25));
      seen = differing();
    }
    return seen;
  }, { expected, timeout });
}

// The canvas against the program's shown page at every frame of a number of them: null, or the
// first pixel that differs.
export function canvasAgainstProgram(page, frames) {
  return page.evaluate(async (frames) => {
    // 0xRRGGBB of a 6-bit colour code: bits 2, 1, 0 two thirds of red, green, blue; 5, 4, 3 a third.
    const rgb = (code) => [[2, 5], [1, 4], [0, 3]].map(([high, low]) => (code >> high & 1) * 0xAA + (code >> low & 1) * 0x55);
    for (let frame = 0; frame < frames; ++frame) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const { pixels, palette } = camsim.shownPage();
      const { data } = camsim.presentedImage();
      for (let y = 0; y < 350; ++y)
        for (let x = 0; x < 640; ++x) {
          const expected = rgb(palette[pixels[y * 320 + (x >> 1)] >> (x & 1) * 4 & 0x0F]);
          const at = (y * 640 + x) * 4;
          if ([0, 1, 2].some((c) => data[at + c] !== expected[c]))
            return `frame ${frame}, pixel (${x}, ${y}): shown ${[data[at], data[at + 1], data[at + 2]]}, the program's ${expected}`;
        }
    }
    return null;
  }, frames);
}

// camsim-replay's run with the arguments, its shown page after every frame (its --gif, each frame
// in it, read back by ImageMagick): { digests, kept }, the digests of frame 1 on and the RGBA
// pixels of the frame `keep`, if given.
export async function replayFrames(args, keep = 0) {
  const folder = mkdtempSync(join(tmpdir(), 'camsim-replay-'));
  const gif = join(folder, 'run.gif');
  try {
    execFileSync(REPLAY, [...args, '--gif', gif], { stdio: ['ignore', 'ignore', 'pipe'] });
    const reader = spawn('convert', [gif, '-coalesce', '-depth', '8', 'rgba:-'], { stdio: ['ignore', 'pipe', 'pipe'] });
    const digests = [];
    let kept = null, frame = Buffer.alloc(PAGE_BYTES), filled = 0, errors = '';
    reader.stderr.on('data', (data) => { errors += data; });
    reader.stdout.on('data', (data) => {
      for (let at = 0; at < data.length;) {
        const taken = Math.min(data.length - at, PAGE_BYTES - filled);
        data.copy(frame, filled, at, at + taken);
        filled += taken;
        at += taken;
        if (filled < PAGE_BYTES) continue;
        digests.push(digestOf(new Uint8Array(frame.buffer, frame.byteOffset, PAGE_BYTES)));
        if (digests.length === keep) kept = Buffer.from(frame);
        filled = 0;
      }
    });
    const code = await new Promise((done, failed) => reader.once('error', failed).once('close', done));
    if (code !== 0 || filled !== 0) throw new Error(`convert read ${digests.length} frames of ${gif} and ended (${code}): ${errors.trim()}`);
    return { digests, kept };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The first pixel in which two RGBA pages differ, as "(x, y): R,G,B against R,G,B", or null.
export function firstDifference(shown, expected) {
  for (let i = 0; i < PAGE_BYTES; i += 4)
    if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2])
      return `(${(i / 4) % 640}, ${Math.floor(i / 4 / 640)}): ${[...shown.subarray(i, i + 3)]} against ${[...expected.subarray(i, i + 3)]}`;
  return null;
}
