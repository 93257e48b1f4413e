// A start of the program and its end: compiling it once, its side of the page (the imports in
// camsim_library.js call these), and the notice with a new start when it has ended or failed.
import { frameEnded, resetClock, timeOfDay, wake } from './clock.js';
import { clearKeys, nextKey, onKeyGiven } from './keys.js';
import { labValues, updateLab } from './lab.js';
import { message as pageMessage, onLanguage, screensLanguage, text } from './language.js';
import { clear, fit, givePictureKeyboard, present } from './layout.js';
import { pageFile } from './files.js';
import { addressSettings } from './link.js';
import { program, refusedSettings, setScreenLanguage, status } from './program.js';
import { startReading, stopReading } from './reader.js';

const notice = document.getElementById('notice');
const message = document.getElementById('message');
const restart = document.getElementById('restart');
const refusedLine = document.getElementById('refused');

let compiled = null;   // the compiled program, kept for a new start

// The page behind the notice takes no focus while it is shown: Tab stays on the notice's button.
function pageBehindInert(inert) {
  for (const behind of document.querySelectorAll('body > :not(#notice)')) behind.inert = inert;
}

let noticeText = null;  // the notice's text in the page's language
function showNotice(texts) {
  noticeText = texts;
  message.textContent = texts();
  restart.hidden = false;
  notice.hidden = false;
  pageBehindInert(true);
  restart.focus();
}

function stopped() {
  program.instance = null;
  program.state = program.display = 0;
  stopReading();
  clear();
}

function failed(what) {
  status.status = 'failed';
  status.error = String(what);
  stopped();
  showNotice(() => text('failed') + status.error);
}

// A waiting screen that shows the same picture sleeps: the next key, touch or resize wakes it.
let sleeper = null;
function sleepUntilInput(wakeUp) {
  status.sleeping = true;
  sleeper = wakeUp;
}
function wakeSleeper() {
  if (!sleeper) return;
  const wakeUp = sleeper;
  sleeper = null;
  status.sleeping = false;
  status.wakes += 1;
  wakeUp();
}
onKeyGiven(wakeSleeper);
for (const event of ['pointerdown', 'touchstart', 'resize'])
  window.addEventListener(event, wakeSleeper, { passive: true, capture: true });

// The address's query is the one the program started with, for its refusals named again later
// (the link button rewrites the address). A run on a fixed clock (fixed_clock.js) gives the clock,
// the keys and the pace of its polls. A program started anew while one runs (a test's fixed run)
// leaves the one before asleep for good.
let runs = 0;
function pageHost(query, fixed) {
  const run = ++runs;
  return {
    show(buffer, address, firstRow, rowCount, firstColumn, columnCount) {
      status.presents += 1;
      if (rowCount > 0) present(buffer, address, firstRow, rowCount, firstColumn, columnCount);
    },
    waitFrame(wakeUp, idle) {
      status.polls += 1;
      updateLab(performance.now(), idle);
      frameEnded(performance.now());
      const resume = (slept) => requestAnimationFrame(() => {
        if (run !== runs) return;
        wake(performance.now(), slept);
        wakeUp();
      });
      if (fixed?.hurried()) setTimeout(() => run === runs && wakeUp());
      else if (idle) sleepUntilInput(() => resume(true));
      else resume(false);
    },
    nextKey: fixed ? fixed.nextKey : nextKey,
    timeOfDay: fixed ? () => fixed.timeOfDay(status.polls) : timeOfDay,
    translate: pageMessage,
    labValues(frame, ...values) {
      labValues(frame, ...values);
      fixed?.frameEnded(frame);
    },
    addressSettings: () => addressSettings(query),
    settingsRefused(line) {
      status.refused = line;
      refusedLine.textContent = text('refused') + line;
      refusedLine.hidden = false;
      fit();
    },
    started(state, display) {
      program.state = state;
      program.display = display;
      startReading();
    },
    ended(exitStatus) {
      status.status = 'ended';
      status.exitStatus = exitStatus;
      stopped();
      showNotice(() => text('ended'));
    },
  };
}

function compile() {
  if (!compiled) {
    const wasm = pageFile('camsim.wasm');
    compiled = WebAssembly.compileStreaming(fetch(wasm))
      .catch(() => fetch(wasm).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

export function start(fixed = null) {
  sleeper = null;
  clearKeys();
  resetClock();
  program.state = program.display = 0;
  Object.assign(status, { status: 'loading', exitStatus: null, error: null, presents: 0, polls: 0, sleeping: false,
    wakes: 0, refused: '' });
  refusedLine.hidden = true;
  notice.hidden = true;
  pageBehindInert(false);
  clear();
  givePictureKeyboard();
  const module = {
    camsimPage: pageHost(location.search.slice(1), fixed),
    instantiateWasm(imports, receive) {
      compile()
        .then((wasm) => WebAssembly.instantiate(wasm, imports).then((made) => receive(made, wasm)))
        .catch(failed);
      return {};
    },
    onRuntimeInitialized() {
      status.status = 'running';
    },
    onAbort: failed,
  };
  program.instance = module;
  createCamsim(module).catch(failed);
}

restart.addEventListener('click', () => start());
// The notice is the page's one control while shown: Tab keeps to its button.
window.addEventListener('keydown', (e) => {
  if (e.key !== 'Tab' || notice.hidden) return;
  e.preventDefault();
  restart.focus();
});
// A change of language reaches the running program's screens and its refusals at once.
onLanguage(() => {
  if (noticeText) message.textContent = noticeText();
  setScreenLanguage(screensLanguage());
  wakeSleeper();  // a waiting screen redraws its texts in the new language
  if (status.refused) {
    status.refused = refusedSettings() ?? status.refused;
    refusedLine.textContent = text('refused') + status.refused;
  }
});
