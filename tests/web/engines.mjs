// The three browser engines the page is tested in, each driven its own way and all behind one small
// interface: Debian's chromium through Playwright, firefox-esr through puppeteer-core over WebDriver
// BiDi, and WebKitGTK's MiniBrowser through WebKitWebDriver (plain W3C WebDriver over HTTP) under an
// Xvfb of its own, since MiniBrowser has no headless mode.
//   const engine = await launchEngine(name)   { name, version, open(url, size), close() } or { name, cannotStart }
//   const page = await engine.open(url, { width, height, phone, language })
//       phone: a touch screen without a mouse at three device pixels a CSS pixel, where the engine
//       can emulate one (page.touch says whether it did); language: the browser's language as the
//       page's scripts find it (navigator.language and languages), where engine.setsLanguage
//   page.evaluate(fn, arg)   runs fn(arg) in the page (it may be async) and resolves to its JSON value
//   page.press(key)          one key to the focused element: a character, 'Space', 'Enter' or 'Escape'
//   page.click(selector)     a click on the element, as a mouse gives it
//   page.tap(selector), page.tapAt(x, y)   a touch on the element's centre or at the point of the
//       window; a mouse's click where page.touch is false
//   page.close()
import { spawn } from 'node:child_process';
import { accessSync, constants, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

const ALL_ENGINES = ['chromium', 'firefox', 'webkit'];
// CAMSIM_ENGINES="firefox webkit" runs the browser tests in those alone.
export const ENGINES = process.env.CAMSIM_ENGINES ? process.env.CAMSIM_ENGINES.split(/[\s,]+/).filter((name) => ALL_ENGINES.includes(name))
  : ALL_ENGINES;

const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const START_MS = 60000;
// A WebDriver call that has no answer this long after its script's own limit is a driver that hung.
const CALL_MS = START_MS + 30000;

// WebKitWebDriver has, once in some ten runs, left a call without an answer at all, or lost a
// script's answer ("Could not parse script result", while the page's script had its value); the
// tests tell that apart from a failure of the page.
export class DriverHang extends Error {}

function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(delimiter))
    for (const name of names) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not here
      }
    }
  return null;
}

// WebKitGTK's MiniBrowser lies in the multiarch library folder of its package.
function findMiniBrowser() {
  for (const lib of ['/usr/lib', '/usr/local/lib']) {
    let folders = [];
    try {
      folders = readdirSync(lib);
    } catch {
      continue;
    }
    for (const folder of ['.', ...folders])
      for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
        const candidate = join(lib, folder, api, 'MiniBrowser');
        try {
          accessSync(candidate, constants.X_OK);
          return candidate;
        } catch {
          // not here
        }
      }
  }
  return null;
}

const KEYS = { Space: ' ', Enter: '\uE007', Escape: '\uE00C' };
const source = (fn, arg) => `return (${fn.toString()})(${JSON.stringify(arg)});`;
const PHONE_PIXEL_RATIO = 3;

// The browser's language as the page's scripts read it, set before they run.
function languageScript(language) {
  return `(() => {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => ${JSON.stringify(language)} });
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => [${JSON.stringify(language)}] });
  })();`;
}

// A Playwright or puppeteer page, which drive a page alike, as the tests use it.
function drivenPage(page, context, touch) {
  return {
    touch,
    evaluate: (fn, arg) => page.evaluate(new Function(source(fn, arg))),
    press: (key) => page.keyboard.press(key === 'Space' ? ' ' : key),
    click: (selector) => page.click(selector),
    tap: (selector) => (touch ? page.tap(selector) : page.click(selector)),
    tapAt: (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
    reload: () => page.reload(),
    close: () => context.close(),
  };
}

async function launchChromium() {
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) return { cannotStart: 'no chromium on PATH' };
  const browser = await chromium.launch({ executablePath, headless: true, args: CHROMIUM_ARGS, timeout: START_MS });
  return {
    version: `Chromium ${browser.version()}`,
    setsLanguage: true,
    async open(url, { width, height, phone = false, language }) {
      const context = await browser.newContext({ viewport: { width, height }, locale: 'en-US',
        ...(phone ? { hasTouch: true, isMobile: true, deviceScaleFactor: PHONE_PIXEL_RATIO } : {}) });
      if (language !== undefined) await context.addInitScript(languageScript(language));
      const page = await context.newPage();
      await page.goto(url);
      return drivenPage(page, context, phone);
    },
    close: () => browser.close(),
  };
}

async function launchFirefox() {
  const executablePath = findOnPath(['firefox-esr', 'firefox']);
  if (!executablePath) return { cannotStart: 'no firefox-esr on PATH' };
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true, timeout: START_MS,
    extraPrefsFirefox: { 'intl.accept_languages': 'en-US', 'intl.locale.requested': 'en-US' } });
  return {
    version: await browser.version(),
    setsLanguage: true,
    // Firefox has no mobile mode over BiDi: the phone is its size, its pixel ratio and touch.
    async open(url, { width, height, phone = false, language }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, ...(phone ? { hasTouch: true, deviceScaleFactor: PHONE_PIXEL_RATIO } : {}) });
      if (language !== undefined) await page.evaluateOnNewDocument(languageScript(language));
      await page.goto(url);
      return drivenPage(page, context, phone);
    },
    close: () => browser.close(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An Xvfb on the first free display it finds itself: { display, process }.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let said = '', errors = '';
    xvfb.stderr.on('data', (data) => { errors += data; });
    xvfb.stdio[3].on('data', (data) => {
      said += data;
      if (said.includes('\n')) resolve({ display: `:${said.trim()}`, process: xvfb });
    });
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${errors.trim().split('\n').at(-1)}`)));
  });
}

async function launchWebKit() {
  const driver = findOnPath(['WebKitWebDriver']);
  const binary = findMiniBrowser();
  if (!driver || !binary) return { cannotStart: 'no WebKitWebDriver and MiniBrowser (webkit2gtk-driver)' };
  if (!findOnPath(['Xvfb'])) return { cannotStart: 'no Xvfb for MiniBrowser' };
  const xvfb = await startXvfb();
  const port = await freePort();
  // MiniBrowser takes its language from the locale, and under C.UTF-8 names it "C", no valid
  // language tag: the page must take that as English.
  const server = spawn(driver, [`--port=${port}`], { env: { ...process.env, DISPLAY: xvfb.display, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
    stdio: 'ignore' });
  const stop = () => {
    server.kill();
    xvfb.process.kill();
  };
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    let answer;
    try {
      const response = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(CALL_MS) });
      answer = await response.json();
    } catch (error) {
      if (error.name === 'TimeoutError') throw new DriverHang(`WebDriver ${method} ${path}: no answer in ${CALL_MS / 1000} s`);
      throw error;
    }
    if (answer.value && answer.value.error) {
      const said = `WebDriver ${path}: ${answer.value.error}: ${answer.value.message}`;
      throw /^Could not parse script result/.test(answer.value.message) ? new DriverHang(said) : new Error(said);
    }
    return answer.value;
  }
  const until = Date.now() + START_MS;
  for (;;) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > until) {
        stop();
        return { cannotStart: `WebKitWebDriver does not answer: ${error.message}` };
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const newSession = () => call('POST', '/session', { capabilities: { alwaysMatch: { browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } });
  // A first session says whether MiniBrowser starts here at all, and its version.
  let version;
  try {
    const first = await newSession();
    version = `WebKitGTK ${first.capabilities.browserVersion}`;
    await call('DELETE', `/session/${first.sessionId}`);
  } catch (error) {
    stop();
    return { cannotStart: `MiniBrowser (${binary}) cannot start: ${error.message}` };
  }
  const sessions = new Set();
  return {
    version,
    // WebDriver runs no script before the page's own: MiniBrowser's language is its locale's.
    setsLanguage: false,
    async open(url, { width, height, phone = false, language }) {
      if (language !== undefined) throw new Error('WebKitWebDriver cannot set the browser\'s language for a page');
      const made = await newSession();
      const at = `/session/${made.sessionId}`;
      sessions.add(at);
      await call('POST', `${at}/timeouts`, { script: START_MS, pageLoad: START_MS });
      // The window's rectangle holds MiniBrowser's frame too: the viewport is brought to the size
      // asked, as near as the window's least width lets it.
      await call('POST', `${at}/window/rect`, { width, height });
      const inner = await call('POST', `${at}/execute/sync`, { script: 'return [innerWidth, innerHeight];', args: [] });
      if (inner[0] !== width || inner[1] !== height)
        await call('POST', `${at}/window/rect`, { width: 2 * width - inner[0], height: 2 * height - inner[1] });
      await call('POST', `${at}/url`, { url });
      const element = async (selector) =>
        Object.values(await call('POST', `${at}/element`, { using: 'css selector', value: selector }))[0];
      const pointer = (pointerType, origin, x, y) => call('POST', `${at}/actions`, { actions: [{ type: 'pointer', id: pointerType,
        parameters: { pointerType }, actions: [{ type: 'pointerMove', origin, x, y }, { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 }] }] });
      return {
        touch: false,
        async evaluate(fn, arg) {
          const script = `const done = arguments[0];
            Promise.resolve().then(() => { ${source(fn, arg)} })
              .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error) }));`;
          const answer = await call('POST', `${at}/execute/async`, { script, args: [] });
          if (answer.error) throw new Error(answer.error);
          return answer.value;
        },
        async press(key) {
          const value = KEYS[key] ?? key;
          await call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard',
            actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
        },
        async click(selector) {
          await call('POST', `${at}/element/${await element(selector)}/click`, {});
        },
        async tap(selector) {
          await call('POST', `${at}/element/${await element(selector)}/click`, {});
        },
        async tapAt(x, y) {
          await pointer('mouse', 'viewport', x, y);
        },
        reload: () => call('POST', `${at}/refresh`, {}),
        async close() {
          sessions.delete(at);
          await call('DELETE', at);
        },
      };
    },
    async close() {
      for (const at of sessions) await call('DELETE', at).catch(() => {});
      stop();
    },
  };
}

const LAUNCHERS = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

// The engine by its name, or { cannotStart } saying why it cannot run here.
export async function launchEngine(name) {
  try {
    return Object.assign(await LAUNCHERS[name](), { name });
  } catch (error) {
    return { name, cannotStart: `${name} cannot start: ${error.message.split('\n')[0]}` };
  }
}
