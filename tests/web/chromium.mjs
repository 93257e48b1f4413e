// Debian's chromium for the browser tests: the one found on PATH, headless, without a GPU.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../host/web/serve.mjs';

const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(folder, name);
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

// Resolves to { browser }, or to { cannotStart } saying why there is none.
export async function launchChromium() {
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) return { cannotStart: 'no chromium on PATH' };
  try {
    return { browser: await chromium.launch({ executablePath, headless: true, args: CHROMIUM_ARGS, timeout: 60000 }) };
  } catch (error) {
    return { cannotStart: `chromium (${executablePath}) cannot start: ${error.message.split('\n')[0]}` };
  }
}

// The built page served locally (none when web is null) and a chromium, for a test file's cases:
// { server, browser, cannotStart }, browser null when it cannot start.
export async function openSession(web) {
  const server = web ? await serve(web) : null;
  const { browser = null, cannotStart = null } = await launchChromium();
  return { server, browser, cannotStart };
}

export async function closeSession({ server, browser }) {
  if (browser) await browser.close();
  if (server) server.close();
}

// The served page's address with a query ("?M=3") or none.
export function pageAddress(server, query = '') {
  return `http://127.0.0.1:${server.address().port}/${query}`;
}

// A chromium with a profile of its own in userDataDir, not an incognito one (an app installs only
// from a profile): its one context, or { cannotStart }.
export async function launchPersistentChromium(userDataDir, options) {
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) return { cannotStart: 'no chromium on PATH' };
  try {
    return { context: await chromium.launchPersistentContext(userDataDir,
      { executablePath, headless: true, args: CHROMIUM_ARGS, timeout: 60000, ...options }) };
  } catch (error) {
    return { cannotStart: `chromium (${executablePath}) cannot start: ${error.message.split('\n')[0]}` };
  }
}
