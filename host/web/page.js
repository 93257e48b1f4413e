// The page around the program: presents the shown page on the canvas, hands the keyboard to the
// program, paces its key polls by the animation frames and offers a new start when it has ended.
// window.camsim reports the state, the frame times and the last presented picture.
'use strict';

(function () {
  const WIDTH = 640, HEIGHT = 350;
  const FRAME_HISTORY = 600;

  const screen = document.getElementById('screen');
  const screenCtx = screen.getContext('2d');
  const notice = document.getElementById('notice');
  const message = document.getElementById('message');
  const restart = document.getElementById('restart');

  // The shown page at its own size, and enlarged by whole factors for sharp scaling.
  const page = document.createElement('canvas');
  page.width = WIDTH;
  page.height = HEIGHT;
  const pageCtx = page.getContext('2d');
  const image = pageCtx.createImageData(WIDTH, HEIGHT);
  const prescaled = document.createElement('canvas');
  const prescaledCtx = prescaled.getContext('2d');

  let instance = null;     // the running program's module
  let keys = [];           // packed keys pressed and not yet handed to the program
  let resumedAt = null;    // when the program last resumed from an animation frame
  const frameTimes = [];   // milliseconds from each resumption to the next yield, newest last
  let compiled = null;     // the compiled program, kept for a new start

  const camsim = {
    status: 'loading',     // 'loading', 'running', 'ended' or 'failed'
    exitStatus: null,
    error: null,
    presents: 0,
    polls: 0,              // key polls, each one animation frame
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
    // The bytes the program receives for a KeyboardEvent.key value; null for none.
    keyBytes(domKey) {
      const packed = packedKey(domKey);
      if (packed < 0) return null;
      const bytes = [packed & 255, (packed >> 8) & 255];
      return bytes.slice(0, (packed >> 16) & 255);
    },
  };
  window.camsim = camsim;

  // A direct call, not ccall: ccall waits for a sleeping program to finish, and this program
  // sleeps between all its frames.
  function packedKey(domKey) {
    if (!instance || !instance._camsim_key_from_dom) return -1;
    const size = instance.lengthBytesUTF8(domKey) + 1;
    const top = instance.stackSave();
    try {
      const at = instance.stackAlloc(size);
      instance.stringToUTF8(domKey, at, size);
      return instance._camsim_key_from_dom(at);
    } finally {
      instance.stackRestore(top);
    }
  }

  // The largest 4:3 rectangle in the window; the backing store has the device's pixels.
  function fit() {
    const cssWidth = Math.min(window.innerWidth, window.innerHeight * 4 / 3);
    const cssHeight = cssWidth * 3 / 4;
    const ratio = window.devicePixelRatio || 1;
    screen.style.width = cssWidth + 'px';
    screen.style.height = cssHeight + 'px';
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
      prescaled.width = WIDTH * Math.ceil(width / WIDTH);
      prescaled.height = HEIGHT * Math.ceil(height / HEIGHT);
    }
    render();
  }

  // Whole-number enlargement keeps the pixels sharp; the smooth scaling after it only shrinks
  // a little.
  function render() {
    screenCtx.fillStyle = '#000';
    screenCtx.fillRect(0, 0, screen.width, screen.height);
    if (camsim.status !== 'running' || camsim.presents === 0) return;
    prescaledCtx.imageSmoothingEnabled = false;
    prescaledCtx.drawImage(page, 0, 0, prescaled.width, prescaled.height);
    screenCtx.imageSmoothingEnabled = true;
    screenCtx.imageSmoothingQuality = 'high';
    screenCtx.drawImage(prescaled, 0, 0, screen.width, screen.height);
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
      show(rgba) {
        image.data.set(rgba);
        pageCtx.putImageData(image, 0, 0);
        camsim.presents += 1;
        render();
      },
      waitFrame(wakeUp) {
        camsim.polls += 1;
        if (resumedAt !== null) {
          frameTimes.push(performance.now() - resumedAt);
          if (frameTimes.length > FRAME_HISTORY) frameTimes.shift();
        }
        requestAnimationFrame(() => {
          resumedAt = performance.now();
          wakeUp();
        });
      },
      nextKey() {
        return keys.length > 0 ? keys.shift() : -1;
      },
      ended(status) {
        camsim.status = 'ended';
        camsim.exitStatus = status;
        instance = null;
        render();
        showNotice('Программа завершена. The program has ended.', true);
      },
    };
  }

  function failed(what) {
    camsim.status = 'failed';
    camsim.error = String(what);
    instance = null;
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
    camsim.status = 'loading';
    camsim.exitStatus = null;
    camsim.error = null;
    camsim.presents = 0;
    camsim.polls = 0;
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

  screen.addEventListener('keydown', (e) => {
    if (camsim.status !== 'running' || e.isComposing) return;
    // Shortcuts with Ctrl, Alt or Meta belong to the browser; AltGr types characters.
    if ((e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState('AltGraph')) return;
    const packed = packedKey(e.key);
    if (packed < 0) return;
    keys.push(packed);
    // The function keys reach the program and keep their meaning in the browser.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });
  screen.addEventListener('mousedown', () => screen.focus());
  screen.addEventListener('click', () => screen.focus());
  restart.addEventListener('click', start);
  window.addEventListener('resize', fit);

  fit();
  start();
})();
