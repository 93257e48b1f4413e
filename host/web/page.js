// The page around the program: presents the shown page on the canvas, hands the keyboard and the
// on-screen keys to the program, paces its key polls by the animation frames, gives it a clock
// without the stalls of a hidden page and the start values of the address, and offers a new
// start when it has ended. window.camsim reports the state, the frame times and the last
// presented picture.
'use strict';

(function () {
  const WIDTH = 640, HEIGHT = 350;
  const FRAME_HISTORY = 600;
  const REPEAT_DELAY_MS = 500, REPEAT_INTERVAL_MS = 1000 / 30;
  const REPEATING = new Set(['+', '-']);

  const screen = document.getElementById('screen');
  const screenCtx = screen.getContext('2d');
  const notice = document.getElementById('notice');
  const message = document.getElementById('message');
  const restart = document.getElementById('restart');
  const capsLine = document.getElementById('caps');
  const refusedLine = document.getElementById('refused');
  const linkedLine = document.getElementById('linked');
  const keysPanel = document.getElementById('keys');
  const showKeys = document.getElementById('show-keys');
  const linkButton = document.getElementById('link');

  // The last presented page at its own size; the canvas's backing store is a whole multiple of it,
  // which the browser shrinks smoothly to the canvas's box.
  const page = document.createElement('canvas');
  page.width = WIDTH;
  page.height = HEIGHT;
  const pageCtx = page.getContext('2d');

  let instance = null;     // the running program's module
  let state = 0;           // the running program's state record, for its current values
  let keys = [];           // packed keys pressed and not yet handed to the program
  let resumedAt = null;    // when the program last resumed from an animation frame
  const frameTimes = [];   // milliseconds from each resumption to the next yield, newest last
  let compiled = null;     // the compiled program, kept for a new start

  // The program's clock leaves out the stalls between animation frames: a hidden page gets none
  // and a page behind another tab few, and a frame measured across such a pause would make the
  // cam race after it. A wait longer than STALL_FACTOR refresh intervals (and STALL_MS) counts as
  // one interval; the interval follows the waits that were not cut.
  const STALL_FACTOR = 4, STALL_MS = 100;
  let clockCut = 0;        // milliseconds taken out of the program's clock
  let lastWake = null;     // performance.now() of the last animation frame that woke the program
  let interval = 1000 / 60;
  const camsim = {
    status: 'loading',     // 'loading', 'running', 'ended' or 'failed'
    exitStatus: null,
    error: null,
    presents: 0,
    polls: 0,              // key polls, each one animation frame
    keysGiven: 0,          // keys handed to the program's queue
    refused: '',           // the address's refused start values, as the page names them
    // Milliseconds that the program ran between two animation frames: the time of one frame
    // of the simulation, or of one pass of a waiting screen.
    frameStats(last) {
      const times = frameTimes.slice(-(last || FRAME_HISTORY)).sort((a, b) => a - b);
      if (times.length === 0) return { count: 0 };
      const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
      const mean = times.reduce((sum, t) => sum + t, 0) / times.length;
      return { count: times.length, mean, median: at(0.5), p95: at(0.95), max: times[times.length - 1] };
    },
    // The last presented page as 640 × 350 RGBA.
    presentedImage() {
      return pageCtx.getImageData(0, 0, WIDTH, HEIGHT);
    },
    // The bytes the program receives for a KeyboardEvent's key (and code, Shift, Caps Lock);
    // null for none.
    keyBytes(domKey, code, shift, capsLock) {
      const packed = packedKey(domKey, code, shift, capsLock);
      if (packed < 0) return null;
      const bytes = [packed & 255, (packed >> 8) & 255];
      return bytes.slice(0, (packed >> 16) & 255);
    },
    // The running program's settable values as an address query.
    currentSettings,
    // The top of the running program's heap in bytes, and its whole memory.
    memory() {
      return instance ? { heapTop: instance._camsim_heap_top(), bytes: instance.HEAPU8.buffer.byteLength } : null;
    },
    serviceWorker: null,   // the registration's promise
  };
  window.camsim = camsim;

  // A direct call, not ccall: ccall waits for a sleeping program to finish, and this program
  // sleeps between all its frames.
  // The program turns a letter of another alphabet into the US layout's character of the key's
  // code, as on the desktop.
  function packedKey(domKey, code = '', shift = false, capsLock = false) {
    if (!instance || !instance._camsim_key_from_dom) return -1;
    const top = instance.stackSave();
    try {
      const put = (text) => {
        const size = instance.lengthBytesUTF8(text) + 1;
        const at = instance.stackAlloc(size);
        instance.stringToUTF8(text, at, size);
        return at;
      };
      return instance._camsim_key_from_dom(put(domKey), put(code || ''), shift ? 1 : 0, capsLock ? 1 : 0);
    } finally {
      instance.stackRestore(top);
    }
  }

  function giveKey(domKey, code, shift, capsLock) {
    const packed = packedKey(domKey, code, shift, capsLock);
    if (packed < 0) return false;
    keys.push(packed);
    camsim.keysGiven += 1;
    return true;
  }

  function currentSettings() {
    if (!instance || !state) return null;
    const capacity = 1024;
    const top = instance.stackSave();
    try {
      const at = instance.stackAlloc(capacity);
      const length = instance._camsim_current_settings(state, at, capacity);
      return length < capacity ? instance.UTF8ToString(at) : null;
    } finally {
      instance.stackRestore(top);
    }
  }

  // The address's query as the program's "NAME=VALUE" settings, one a line.
  function addressSettings() {
    const lines = [];
    for (const [name, value] of new URLSearchParams(location.search))
      lines.push(`${name}=${value}`.replace(/[\r\n]/g, ' '));
    return lines.join('\n');
  }

  // At each wake: a stall beyond the limit leaves the clock as if one interval had passed.
  function wake(now) {
    if (lastWake !== null) {
      const wait = now - lastWake;
      if (wait > Math.max(STALL_MS, STALL_FACTOR * interval)) clockCut += wait - interval;
      else interval += (wait - interval) / 16;
    }
    lastWake = now;
  }

  // Hundredths of a second since the local midnight before the clock's reading; the midnights
  // are found again only when the clock passes one (a change of summer time in the day leaves
  // the clock running evenly).
  let dayStart = 0, dayEnd = 0;
  function timeOfDay() {
    const now = performance.timeOrigin + performance.now() - clockCut;
    if (now < dayStart || now >= dayEnd) {
      const day = new Date(now);
      dayStart = new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime();
      dayEnd = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1).getTime();
    }
    return Math.floor((now - dayStart) / 10);
  }

  // The canvas's box: the largest 4:3 rectangle beside (or, in a narrow window, under) the keys
  // and above its lines; its backing store a whole multiple of the page, at least the device's
  // pixels.
  function fit() {
    const narrow = window.innerWidth < window.innerHeight * 4 / 3;
    document.body.classList.toggle('narrow', narrow);
    const lines = document.getElementById('lines').offsetHeight + 4;
    const keysWidth = keysPanel.hidden || narrow ? 0 : keysPanel.offsetWidth + 8;
    const keysHeight = keysPanel.hidden || !narrow ? 0 : keysPanel.offsetHeight + 8;
    const freeWidth = Math.max(1, window.innerWidth - keysWidth);
    const freeHeight = Math.max(1, window.innerHeight - keysHeight - lines);
    const cssWidth = Math.floor(Math.min(freeWidth, freeHeight * 4 / 3));
    const cssHeight = cssWidth * 3 / 4;
    const ratio = window.devicePixelRatio || 1;
    screen.style.width = cssWidth + 'px';
    screen.style.height = cssHeight + 'px';
    const width = WIDTH * Math.max(1, Math.ceil(cssWidth * ratio / WIDTH));
    const height = HEIGHT * Math.max(1, Math.ceil(cssHeight * ratio / HEIGHT));
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    render();
  }

  // Page rows drawn onto the canvas by a whole-number enlargement, so the pixels stay sharp.
  function drawRows(firstRow, rowCount) {
    const scale = screen.height / HEIGHT;
    screenCtx.imageSmoothingEnabled = false;
    screenCtx.drawImage(page, 0, firstRow, WIDTH, rowCount, 0, firstRow * scale, screen.width, rowCount * scale);
  }

  function render() {
    if (camsim.status !== 'running' || camsim.presents === 0) {
      screenCtx.fillStyle = '#000';
      screenCtx.fillRect(0, 0, screen.width, screen.height);
      return;
    }
    drawRows(0, HEIGHT);
  }

  function showNotice(text, offerRestart) {
    message.textContent = text;
    restart.hidden = !offerRestart;
    notice.hidden = false;
    if (offerRestart) restart.focus();
  }

  // The program's side of the page, one per start.
  function pageHost() {
    return {
      // Only the changed rows are put: an ImageData of them alone, over the program's memory.
      show(buffer, address, firstRow, rowCount) {
        camsim.presents += 1;
        if (rowCount === 0) return;
        const rows = new Uint8ClampedArray(buffer, address + firstRow * WIDTH * 4, rowCount * WIDTH * 4);
        pageCtx.putImageData(new ImageData(rows, WIDTH, rowCount), 0, firstRow);
        if (camsim.presents === 1) render();
        else drawRows(firstRow, rowCount);
      },
      waitFrame(wakeUp) {
        camsim.polls += 1;
        if (resumedAt !== null) {
          frameTimes.push(performance.now() - resumedAt);
          if (frameTimes.length > FRAME_HISTORY) frameTimes.shift();
        }
        requestAnimationFrame(() => {
          resumedAt = performance.now();
          wake(resumedAt);
          wakeUp();
        });
      },
      nextKey() {
        return keys.length > 0 ? keys.shift() : -1;
      },
      timeOfDay,
      addressSettings,
      settingsRefused(line) {
        camsim.refused = line;
        refusedLine.textContent = 'Не принято из адреса · Ignored from the address: ' + line;
        refusedLine.hidden = false;
        fit();
      },
      started(record) {
        state = record;
      },
      ended(status) {
        camsim.status = 'ended';
        camsim.exitStatus = status;
        instance = null;
        state = 0;
        render();
        showNotice('Программа завершена. The program has ended.', true);
      },
    };
  }

  function failed(what) {
    camsim.status = 'failed';
    camsim.error = String(what);
    instance = null;
    state = 0;
    render();
    showNotice('Программа не запустилась. The program could not start: ' + camsim.error, true);
  }

  function compile() {
    if (!compiled) {
      compiled = WebAssembly.compileStreaming(fetch('camsim.wasm'))
        .catch(() => fetch('camsim.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
      compiled.catch(() => { compiled = null; });
    }
    return compiled;
  }

  function start() {
    keys = [];
    resumedAt = null;
    lastWake = null;
    interval = 1000 / 60;
    state = 0;
    camsim.status = 'loading';
    camsim.exitStatus = null;
    camsim.error = null;
    camsim.presents = 0;
    camsim.polls = 0;
    camsim.refused = '';
    refusedLine.hidden = true;
    notice.hidden = true;
    render();
    screen.focus();
    const module = {
      camsimPage: pageHost(),
      instantiateWasm(imports, receive) {
        compile()
          .then((wasm) => WebAssembly.instantiate(wasm, imports).then((made) => receive(made, wasm)))
          .catch(failed);
        return {};
      },
      onRuntimeInitialized() {
        camsim.status = 'running';
      },
      onAbort: failed,
    };
    instance = module;
    createCamsim(module).catch(failed);
  }

  function showCapsLock(e) {
    if (typeof e.getModifierState === 'function') capsLine.hidden = !e.getModifierState('CapsLock');
  }

  screen.addEventListener('keydown', (e) => {
    showCapsLock(e);
    if (camsim.status !== 'running' || e.isComposing) return;
    // Shortcuts with Ctrl, Alt or Meta belong to the browser; AltGr types characters.
    if ((e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState('AltGraph')) return;
    if (!giveKey(e.key, e.code, e.shiftKey, e.getModifierState('CapsLock'))) return;
    // The function keys reach the program and keep their meaning in the browser.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });
  window.addEventListener('keyup', showCapsLock);

  // A tap on the picture is the Enter key, which every waiting screen takes and the simulation
  // ignores; a mouse click only gives the canvas the keyboard.
  let tapping = false;
  screen.addEventListener('pointerdown', (e) => {
    tapping = e.pointerType === 'touch' || e.pointerType === 'pen';
    screen.focus();
  });
  screen.addEventListener('click', () => {
    if (tapping && camsim.status === 'running') giveKey('Enter');
    tapping = false;
    screen.focus();
  });

  // The on-screen keys: a press gives the key's bytes; "+" and "-" repeat while held, as a held
  // key does.
  for (const button of keysPanel.querySelectorAll('.key')) {
    const key = button.dataset.key;
    let delay = null, repeat = null;
    const release = () => {
      clearTimeout(delay);
      clearInterval(repeat);
      delay = repeat = null;
      button.classList.remove('down');
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();  // keeps the keyboard focus on the canvas
      release();
      if (camsim.status !== 'running') return;
      button.setPointerCapture(e.pointerId);
      button.classList.add('down');
      giveKey(key);
      if (REPEATING.has(key))
        delay = setTimeout(() => { repeat = setInterval(() => giveKey(key), REPEAT_INTERVAL_MS); }, REPEAT_DELAY_MS);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(end, release);
    // Enter or Space on a focused key (no pointer) presses it once.
    button.addEventListener('click', (e) => {
      if (e.detail === 0 && camsim.status === 'running') giveKey(key);
    });
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function setKeysShown(shown) {
    keysPanel.hidden = !shown;
    showKeys.setAttribute('aria-expanded', String(shown));
    fit();
  }
  showKeys.addEventListener('click', () => {
    setKeysShown(keysPanel.hidden);
    screen.focus();
  });

  // The link puts the running values into the address and copies it.
  linkButton.addEventListener('click', async () => {
    const query = currentSettings();
    screen.focus();
    if (query === null) return;
    history.replaceState(null, '', `${location.pathname}?${query}${location.hash}`);
    let copied = false;
    try {
      await navigator.clipboard.writeText(location.href);
      copied = true;
    } catch {
      // no clipboard here (an insecure address, or refused): the line shows the link instead
    }
    linkedLine.textContent = (copied ? 'Ссылка скопирована · Link copied: ' : 'Ссылка · Link: ') + location.href;
    linkedLine.hidden = false;
    fit();
  });

  restart.addEventListener('click', start);
  window.addEventListener('resize', fit);

  // Touch screens without a fine pointer get the on-screen keys at once.
  setKeysShown(window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(any-pointer: fine)').matches);
  start();

  // The page's few files kept for use without a network; found relative to the page.
  if ('serviceWorker' in navigator && window.isSecureContext)
    camsim.serviceWorker = navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('camsim: no offline use:', error.message);
      return null;
    });
})();
