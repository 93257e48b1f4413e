// A test file's browser session: the built page served locally and one chromium for all its
// tests, a context of each test's own that is closed after it, and the tests skipped when chromium
// cannot start.
import { after, afterEach, before } from 'node:test';
import { closeSession, openSession, pageAddress } from './chromium.mjs';
import { waitForFirstPicture } from './waits.mjs';

// A Russian browser unless a test says otherwise: the page then shows the program's own Russian
// screens, as camsim-replay draws them by default.
const DEFAULT_CONTEXT = { locale: 'ru-RU' };

// Registers the file's hooks and returns its session. web is the folder served (null: none);
// contextOptions are every new context's, under the test's own; sayWhySkipped says once on
// stderr why the tests are skipped.
export function browserSession(web, { contextOptions = {}, sayWhySkipped = false } = {}) {
  let toldSkip = false;
  let opening = null;
  const session = {
    server: null,
    browser: null,
    cannotStart: null,
    context: null,
    page: null,

    // Resolves once the server and chromium are there (or chromium cannot start). A file's own
    // before hooks wait for it: node runs a file's top-level ones side by side.
    ready() {
      opening ??= openSession(web).then((opened) => Object.assign(session, opened));
      return opening;
    },

    // Marks the test skipped when chromium cannot start, and says so.
    skipping(t) {
      if (!session.cannotStart) return false;
      t.skip(session.cannotStart);
      if (sayWhySkipped && !toldSkip) console.error(`camsim browser test SKIPPED: ${session.cannotStart}`);
      toldSkip = true;
      return true;
    },

    address: (query = '') => pageAddress(session.server, query),

    // The test's context, fresh.
    async newContext(options = {}) {
      session.context = await session.browser.newContext({ ...DEFAULT_CONTEXT, ...contextOptions, ...options });
      return session.context;
    },

    // A context made otherwise (a persistent one), closed after the test as its own would be.
    adopt(context) {
      session.context = context;
      return context;
    },

    // The page (a new one of the test's context unless given) at an address, once the program
    // has shown its first picture; the page's errors go to stderr.
    async show(url, page = null) {
      session.page = page ?? await session.context.newPage();
      session.page.on('pageerror', (error) => console.error('page error:', error.message));
      await session.page.goto(url);
      await waitForFirstPicture(session.page);
      return session.page;
    },

    // A fresh context and its page at the served page's address with a query.
    async open(options = {}, query = '') {
      await session.newContext(options);
      return session.show(session.address(query));
    },

    async close() {
      if (session.context) await session.context.close();
      session.context = session.page = null;
    },
  };
  before(() => session.ready());
  after(() => closeSession(session));
  afterEach(() => session.close());
  return session;
}
