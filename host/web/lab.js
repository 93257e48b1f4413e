// The exact-motion panel: one turn by whole degree, the program's estimates as its graph window has
// them beside the exact motion of the current parameters (both from the program), the errors of
// the last whole turn under them, and the run's files to take away.
import { pageFile } from './files.js';
import { language, messages, numberFormat, onLanguage, pageDecimal, text } from './language.js';
import { fit, givePictureKeyboard, presentedImage, setLabShown, WIDTH, HEIGHT } from './layout.js';
import { currentSettings, historyCsv, program } from './program.js';
import { addressVariant } from './variant.js';

const DEGREES = 360;
// The graph window's colours: velocities x and y, then accelerations x and y; the y velocity's dark
// red, faint on black, in its lighter tone of the palette (12 for 4).
const COLOURS = ['#00aa00', '#ff5555', '#55ff55', '#ff55ff'];
// The previous mechanism's exact curves while the new ones are computed: the same colour, dimmed.
const DIMMED = '55';
const QUANTITIES = ['Xkt', 'Ykt', 'Xktt', 'Yktt'];
// The estimates are drawn a few times a second, the errors every two seconds: the program's frames
// reach the record's worker with them, in one message.
const PLOT_EVERY_MS = 250, ERRORS_EVERY_MS = 2000;
// The plot's height: a share of its width, within what the window leaves beside the panel's rest.
const PLOT_ASPECT = 0.6, PLOT_MIN_HEIGHT = 240, PANEL_REST_PX = 330;
function plotSize() {
  const width = panel.clientWidth - 16;
  return { width, height: Math.max(PLOT_MIN_HEIGHT, Math.min(width * PLOT_ASPECT, window.innerHeight - PANEL_REST_PX)) };
}
// The frames kept for the record while the panel is closed: a whole turn down to about 1.3 degrees
// a second at 60 frames a second (4.5 minutes of frames; the record starts again after older ones).
const KEPT_FRAMES = 1 << 14;

const panel = document.getElementById('lab');
const plotBox = document.getElementById('plot');
const legendLine = document.getElementById('legend');
const noteLine = document.getElementById('plot-note');
const turnLine = document.getElementById('turn');
const errorsTable = document.getElementById('errors');
const degrees = Array.from({ length: DEGREES }, (_, d) => d);

// uPlot, loaded with the panel's first showing. It formats numbers in the browser's language as it
// loads and stops on one the browser names by no valid tag ("C" under LANG=C.UTF-8, or empty): the
// page's language stands in for such a one.
let uPlot = null, plotLibrary = null;
function loadPlotLibrary() {
  try {
    Intl.getCanonicalLocales(navigator.language);
  } catch {
    Object.defineProperty(navigator, 'language', { value: language(), configurable: true });
  }
  return import('./uPlot.esm.js').then((module) => { uPlot = module.default; });
}

let plot = null;
let plotMode = -1, plotLanguage = null;   // what the plot's series and labels were made for
let plottedAt = -Infinity, errorsAt = -Infinity;
let askedFor = null;     // the parameters of the exact curves last asked to be drawn, null for none
let plottedFor = null;   // the parameters of the exact curves drawn, null while none are
let dimmedFor = null;    // the parameters of the previous curves drawn dimmed while the new ones come
let figuresAsked = 0;    // the newest figure whose value axis the curves' worker works out
let plotDrawn = false;   // the plot made last has had its values

// The workers start with the panel's first showing: one keeps the record of the run, one computes
// the curves.
let recordWorker = null, curvesWorker = null;
const answers = new Map();   // requests by id, waiting for their answer
let requests = 0;
let curves = null;           // the newest curves come back: { curves, key }
let requestedKey = null;     // the parameters of the newest curves asked for

// The program's values after each frame, kept here until the record's worker takes them.
let fieldCount = 0;
let latest = null;                 // the newest values
let startValues = null, restart = false;   // the record starts again from startValues
let kept = null, keptNumbers = null, keptCount = 0, keptFirst = 0;

// The values the curves depend on, as their places among the values and their names.
let curveFields = null;
function curveFieldsOf(instance) {
  if (!curveFields) {
    const count = instance._camsim_lab_curve_field_count();
    curveFields = Array.from({ length: count }, (_, i) => ({
      at: instance._camsim_lab_curve_field_index(i),
      name: instance.UTF8ToString(instance._camsim_lab_curve_field_name(i)),
    }));
  }
  return curveFields;
}
const keyOf = (values) => curveFields.map(({ at }) => values[at]).join(' ');

// The workers' module, fetched once by the page and given to each worker as its first message.
let labModule = null;
function labModuleFiles() {
  labModule ??= Promise.all([fetch(pageFile('camsim-lab.js')).then((r) => r.text()),
    fetch(pageFile('camsim-lab.wasm')).then((r) => r.arrayBuffer())]);
  return labModule;
}

function startWorker() {
  const worker = new Worker(pageFile('lab_worker.js'));
  labModuleFiles().then(([module, wasm]) => worker.postMessage({ module, wasm: wasm.slice(0) }));
  return worker;
}

function startWorkers() {
  const answered = ({ data }) => {
    answers.get(data.id)?.(data.text !== undefined ? data.text : data.errors !== undefined ? data.errors : data.figure);
    answers.delete(data.id);
  };
  recordWorker = startWorker();
  recordWorker.onmessage = answered;
  curvesWorker = startWorker();
  curvesWorker.onmessage = ({ data }) => {
    if (data.id !== undefined) {
      answered({ data });
      return;
    }
    // Only the newest request's curves are wanted; an older one's may still be on its way.
    if (data.key !== requestedKey) return;
    curves = data;
    updateLab(performance.now());   // drawn at once, though the program may be asleep
  };
}

// The frames kept since the last hand-over go to the record's worker in one message.
function handOver() {
  if (!recordWorker || !startValues) return;
  if (restart) {
    recordWorker.postMessage({ start: startValues.slice() });
    restart = false;
  }
  if (keptCount === 0) return;
  const frames = new Float64Array(keptCount * fieldCount), numbers = new Int32Array(keptCount);
  for (let i = 0; i < keptCount; ++i) {
    const from = (keptFirst + i) % KEPT_FRAMES;
    frames.set(kept.subarray(from * fieldCount, (from + 1) * fieldCount), i * fieldCount);
    numbers[i] = keptNumbers[from];
  }
  keptCount = 0;
  recordWorker.postMessage({ frames, numbers }, [frames.buffer, numbers.buffer]);
}

function ask(worker, message) {
  const id = ++requests;
  return new Promise((resolve) => {
    answers.set(id, resolve);
    worker.postMessage({ ...message, id });
  });
}

// The worker's report of the given kind (1 the exact table of the last whole turn, 2 the error
// summary), its messages from the given table (English without one); null when the program is not
// running.
function workerReport(kind, translations = null) {
  if (!recordWorker) startWorkers();
  handOver();
  return ask(recordWorker, { report: kind, messages: translations });
}

// The frame that last wrote each history entry, and the last frame of the start-up, whose
// estimates go back to the frame rate assumed before it is measured: the panel, like the summary,
// begins after it. The record's worker names it once the start-up is over; until then every entry
// written is the start-up's.
const entryFrames = new Int32Array(DEGREES);
let lastStartUpFrame = Infinity;
function noteHistoryEntry(frame) {
  const { instance, state } = program;
  if (!instance || !state) return;
  const degree = instance._camsim_history_degree(state);
  if (degree >= 0 && degree < DEGREES) entryFrames[degree] = frame;
}
const fromStartUp = (d) => entryFrames[d] > 0 && entryFrames[d] <= lastStartUpFrame;

// The program's values after its start values (frame 0) and after each frame. They are only
// kept: the record's worker takes them while the panel is shown, every two seconds and before
// each report.
export function labValues(frame, buffer, address, count) {
  const values = new Float64Array(buffer, address, count);
  if (frame === 0 || !latest) {
    fieldCount = count;
    latest = new Float64Array(count);
    startValues = new Float64Array(count);
    kept = new Float64Array(KEPT_FRAMES * count);
    keptNumbers = new Int32Array(KEPT_FRAMES);
    startValues.set(values);
    restart = true;
    keptCount = keptFirst = 0;
    curves = null;
    requestedKey = null;
  }
  latest.set(values);
  if (frame === 0) {
    entryFrames.fill(0);
    lastStartUpFrame = Infinity;
    return;
  }
  noteHistoryEntry(frame);
  if (keptCount === KEPT_FRAMES) {
    // The oldest frame goes: the record starts again after it.
    startValues.set(kept.subarray(keptFirst * count, (keptFirst + 1) * count));
    restart = true;
    keptFirst = (keptFirst + 1) % KEPT_FRAMES;
    keptCount -= 1;
  }
  const at = (keptFirst + keptCount) % KEPT_FRAMES;
  kept.set(values, at * count);
  keptNumbers[at] = frame;
  keptCount += 1;
}

function doubles(address) {
  return new Float64Array(program.instance.HEAPU8.buffer, address, DEGREES);
}

// The graph window hides a table entry of 0 under its zero line (the entries not yet written and
// the gap ahead of the cursor): the panel leaves it out, and the start-up's entries too.
function estimates(quantity) {
  const table = doubles(program.instance._camsim_history_table(program.state, quantity));
  return Array.from(table, (v, d) => (v === 0 || fromStartUp(d) ? null : v));
}

function exact(quantity) {
  return Array.from(curves.curves.subarray(quantity * DEGREES, (quantity + 1) * DEGREES),
    (v) => (Number.isNaN(v) ? null : v));
}

// The degrees where the contact jumps from one point of the profile to another: a gap in the exact
// curves.
const jumpDegrees = () => degrees.filter((d) => curves.jumps[d] === 1);

function makePlot(mode) {
  plot?.destroy();
  const [x, y] = [2 * mode, 2 * mode + 1];
  const point = (colour) => ({ stroke: colour, points: { show: true, size: 5, fill: colour, stroke: colour },
    paths: () => null });
  const line = (colour) => ({ stroke: () => (dimmedFor === null ? colour : colour + DIMMED), width: 2, points: { show: false } });
  const edge = { stroke: '#fff', points: { show: true, size: 7, fill: '#000', stroke: '#fff', width: 1.5 },
    paths: () => null };
  // The ticks' numbers in the page's language, not the browser's.
  const numbers = numberFormat({ maximumFractionDigits: 10 });
  const axis = { stroke: '#aaa', grid: { stroke: '#333', width: 1 }, ticks: { stroke: '#333', width: 1 },
    values: (u, splits) => splits.map((v) => numbers.format(v)) };
  plot = new uPlot({
    ...plotSize(),
    scales: { x: { time: false, range: [0, DEGREES - 1] }, y: { range: () => plotAxis.range } },
    // The value axis's ticks are camsim-replay's, whatever the values: a few, never a loop of uPlot's
    // own over a range that its steps cannot cross.
    axes: [{ ...axis, label: text('angle') }, { ...axis, label: text(mode ? 'acceleration' : 'velocity'), size: 60,
      space: 0, incrs: () => [Number(plotAxis.step.toPrecision(1))], splits: () => plotAxis.ticks }],
    series: [
      { label: text('angle') },
      { label: `x ${text('estimated')}`, ...point(COLOURS[x]) },
      { label: `y ${text('estimated')}`, ...point(COLOURS[y]) },
      { label: `x ${text('exact')}`, ...line(COLOURS[x]) },
      { label: `y ${text('exact')}`, ...line(COLOURS[y]) },
      { label: text('clipped'), ...edge },
    ],
    legend: { show: false },
    cursor: { show: false },
  }, [degrees, [], [], [], [], []], plotBox);
  plotMode = mode;
  plotDrawn = false;
  plotLanguage = text('angle');
  showLegend(mode);
}

// The legend as the plot draws its series: a dot for the estimates, a solid line for the exact
// motion, an open ring for a value beyond the axis.
function showLegend(mode) {
  const svg = (inner) => `<svg width="22" height="10" aria-hidden="true">${inner}</svg>`;
  const dot = (colour) => svg(`<circle cx="11" cy="5" r="2.5" fill="${colour}"/>`);
  const line = (colour) => svg(`<line x1="0" y1="5" x2="22" y2="5" stroke="${colour}" stroke-width="2"/>`);
  const ring = svg('<circle cx="11" cy="5" r="3" fill="#000" stroke="#fff" stroke-width="1.5"/>');
  const entry = (symbol, label, kind) => `<span class="entry" data-kind="${kind}">${symbol} ${label}</span>`;
  const [x, y] = [COLOURS[2 * mode], COLOURS[2 * mode + 1]];
  legendLine.innerHTML = [entry(dot(x), `x ${text('estimated')}`, 'points'), entry(dot(y), `y ${text('estimated')}`, 'points'),
    entry(line(x), `x ${text('exact')}`, 'line'), entry(line(y), `y ${text('exact')}`, 'line'),
    entry(ring, text('clipped'), 'clipped')].join(' ');
}

let plotAxis = { range: [-1, 1], step: 0.5, ticks: [-1, -0.5, 0, 0.5, 1] };
let plottedValues = null;   // the values of the plotted series before they are held within the range

// Degrees as a short list of runs: "12°, 78°–80°".
function degreeRuns(list) {
  const runs = [];
  for (const d of list) {
    const last = runs.at(-1);
    if (last && d === last[1] + 1) last[1] = d;
    else runs.push([d, d]);
  }
  return runs.map(([a, b]) => (a === b ? `${a}°` : `${a}°–${b}°`)).join(', ');
}

// What the plot draws: the estimates and the exact curves (when they are the program's) held
// within the range, and a ring at the edge where a value lies beyond it; the note under it.
// `drawn`: 'current' for the curves of the program's parameters, 'previous' for those of the
// parameters before (drawn dimmed, on the same axis, until the new ones come), null for none. The
// range is worked out by the curves' worker: the plot is drawn again when it comes, for the newest
// one asked for only.
function drawPlot(mode, drawn, trochoid, key) {
  const none = () => new Array(DEGREES).fill(null);
  const shown = [estimates(2 * mode), estimates(2 * mode + 1)];
  const exactValues = drawn ? [exact(2 * mode), exact(2 * mode + 1)] : [none(), none()];
  const exactFor = drawn === 'current' ? key : null;
  if (exactFor !== plottedFor || !plotDrawn) {
    // A plot made anew, another mechanism's curves gone and the new ones come are drawn at once, on
    // the axis drawn.
    plot.setData(heldData(shown, exactValues, drawn, trochoid));
    plottedFor = exactFor;
    plotDrawn = true;
  }
  const values = Float64Array.from([...shown.flat(), ...exactValues.flat()], (v) => (v === null ? NaN : v));
  const asked = ++figuresAsked;
  ask(curvesWorker, { figure: values }).then((axis) => {
    if (asked !== figuresAsked || !plot || plotMode !== mode) return;
    plotAxis = axis;
    plot.setData(heldData(shown, exactValues, drawn, trochoid));
  });
}

function heldData(shown, exactValues, drawn, trochoid) {
  const none = () => new Array(DEGREES).fill(null);
  const [low, high] = plotAxis.range;
  const beyond = new Set(), edges = none();
  const hold = (series) => series.map((v, d) => {
    if (v === null || (v >= low && v <= high)) return v;
    beyond.add(d);
    edges[d] = v > high ? high : low;
    return edges[d];
  });
  plottedValues = [degrees, ...shown, ...exactValues];
  const held = plottedValues.slice(1).map(hold);
  const jumps = drawn === 'current' ? jumpDegrees() : [];
  const missing = drawn === 'current' ? degrees.filter((d) => exactValues[0][d] === null && curves.jumps[d] !== 1) : [];
  const notes = [];
  if (drawn !== 'current') notes.push(text('computingExact'));
  else if (missing.length === DEGREES) notes.push(text('noExact'));
  else if (missing.length > 0) notes.push(text('noExactAt', degreeRuns(missing)));
  if (jumps.length > 0) notes.push(text('jumpsAt', degreeRuns(jumps)));
  if (beyond.size > 0) notes.push(text(trochoid ? 'cornersAt' : 'peaksAt', degreeRuns([...beyond].sort((a, b) => a - b))));
  noteLine.textContent = notes.join(' ');
  noteLine.hidden = notes.length === 0;
  return [degrees, ...held, edges];
}

async function showErrors(mode) {
  const errors = await ask(recordWorker, { errors: true });
  if (errors === null) return;
  // A record started again later than the start-up names none: the one named before holds.
  if (errors.startUpOver && (errors.lastStartUpFrame > 0 || lastStartUpFrame === Infinity)) {
    lastStartUpFrame = errors.lastStartUpFrame;
  }
  const noTurn = errors.lastStartUpFrame > 0 ? text('noTurnAfterStartUp', errors.lastStartUpFrame) : text('noTurn');
  const jumps = errors.whole && errors.atJumps > 0 ? ` ${text('atJumps', errors.atJumps)}` : '';
  const turn = (errors.whole ? text('lastTurn', errors.firstFrame, errors.lastFrame, errors.samples) : noTurn) + jumps;
  const header = [text('quantity'), text('maxError'), text('meanError')];
  // As the summary prints them: four decimals and an exponent of two digits at least.
  const number = (v) => pageDecimal(v.toExponential(4).replace(/e([-+])(\d)$/, 'e$10$2'));
  const rows = errors.whole && errors.samples > 0 ? QUANTITIES.slice(2 * mode, 2 * mode + 2)
    .map((name) => [name, number(errors.maxError[name]), number(errors.meanError[name])]) : [];
  const row = (cells, tag) => {
    const tr = document.createElement('tr');
    tr.append(...cells.map((cell) => Object.assign(document.createElement(tag), { textContent: cell })));
    return tr;
  };
  // Only what changed is written again: the page's scroll keeps its place.
  const shown = JSON.stringify([turn, header, rows]);
  if (shown === shownErrors) return;
  shownErrors = shown;
  turnLine.textContent = turn;
  errorsTable.replaceChildren(row(header, 'th'), ...rows.map((cells) => row(cells, 'td')));
  errorsTable.hidden = rows.length === 0;
}
let shownErrors = null;

// Called at every key poll of the program, within its own time: nothing while the panel is
// hidden. The exact curves drawn are always those of the program's parameters: a change takes
// them off at once, and the right ones are drawn as soon as they come. `settled`: the program is
// going to sleep on a waiting screen, and the panel shows where it stopped.
export function updateLab(now, settled = false) {
  const instance = program.instance;
  if (panel.hidden || !instance || !program.state || !latest) return;
  if (!uPlot) {
    plotLibrary ??= loadPlotLibrary().then(() => updateLab(performance.now()));
    return;
  }
  if (!recordWorker) startWorkers();
  curveFieldsOf(instance);
  const key = keyOf(latest);
  if (key !== requestedKey) {
    requestedKey = key;
    curvesWorker.postMessage({ curves: latest.slice(), key });
  }
  const exactShown = curves !== null && curves.key === key;
  const mode = instance._camsim_graph_mode(program.state);
  const remade = mode !== plotMode || plotLanguage !== text('angle');
  if (remade) makePlot(mode);
  const exactChanged = (exactShown ? key : null) !== askedFor;
  if (!remade && !exactChanged && !settled && now - plottedAt < PLOT_EVERY_MS) return;
  const profile = latest[curveFields.find(({ name }) => name === 'profile').at];
  dimmedFor = !exactShown && curves !== null ? curves.key : null;
  drawPlot(mode, exactShown ? 'current' : dimmedFor && 'previous', profile !== 0, key);
  askedFor = exactShown ? key : null;
  plottedAt = now;
  // Until the start-up is over, the errors (which name its end) are asked at every drawing that
  // has new frames for them.
  if (remade || settled || now - errorsAt >= ERRORS_EVERY_MS || (lastStartUpFrame === Infinity && keptCount > 0)) {
    handOver();
    showErrors(mode);
    errorsAt = now;
  }
}

// The plotted series as drawn (degrees, x and y estimated, x and y exact, the marks at the edge)
// and their values before they were held within the range, the y axis's label and range, the
// parameters of the exact curves drawn (null while none are) and of the previous ones drawn dimmed
// meanwhile with the exact series' strokes, the note under the plot, and how each series is drawn
// beside its legend entry.
export function plotted() {
  if (!plot || panel.hidden) return null;
  const parameters = (key) => (key === null ? null
    : Object.fromEntries(curveFields.map(({ name }, i) => [name, Number(key.split(' ')[i])])));
  // uPlot holds each series' showing of its points as a function of the plot and the series.
  const drawn = plot.series.slice(1).map((series, i) => (series.points.show(plot, i + 1) && !series.dash ? 'points' : 'line'));
  const legend = Array.from(legendLine.querySelectorAll('.entry'), (entry) => ({
    kind: entry.dataset.kind, label: entry.textContent.trim(), dashed: entry.querySelector('[stroke-dasharray]') !== null,
  }));
  return { data: plot.data.map((series) => Array.from(series)), values: (plottedValues ?? []).map((series) => Array.from(series)), axis: plot.axes[1].label, range: [...plotAxis.range],
    ticks: plot.axes.map((axis) => axis._values),
    exactFor: parameters(plottedFor), dimmedFor: parameters(dimmedFor),
    exactStroke: plot.series.slice(3, 5).map((series) => series.stroke(plot, 3)), note: noteLine.hidden ? '' : noteLine.textContent, drawn, dashed: plot.series.slice(1).map((s) => Boolean(s.dash)),
    labels: plot.series.slice(1).map((s) => s.label), legend };
}

// The files are named by the profile and the semi-axes with the digits the data window shows
// (two decimals, the zeros at the end left out): camsim-ellipse-M3-N1.5-history.csv; a class set's
// variant first: camsim-variant7-ellipse-M3-N1.5-history.csv.
function fileName(kind, extension) {
  const values = new URLSearchParams(currentSettings() || '');
  const profile = Number(values.get('profile')) === 0 ? 'ellipse' : 'trochoid';
  const shown = (name) => Number(Number(values.get(name)).toFixed(2)).toString();
  const variant = addressVariant();
  return `camsim-${variant === null ? '' : `variant${variant}-`}${profile}-M${shown('M')}-N${shown('N')}-${kind}.${extension}`;
}

function save(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The picture as a 4:3 monitor showed it: 640 × 480, each row the page's row under it.
function screenPicture() {
  const page = presentedImage();
  const height = WIDTH * 3 / 4;
  const picture = new ImageData(WIDTH, height);
  for (let row = 0; row < height; ++row) {
    const from = Math.floor(row * HEIGHT / height) * WIDTH * 4;
    picture.data.set(page.data.subarray(from, from + WIDTH * 4), row * WIDTH * 4);
  }
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = height;
  canvas.getContext('2d').putImageData(picture, 0, 0);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

const DOWNLOADS = {
  screen: async () => save(await screenPicture(), fileName('screen', 'png')),
  history: () => save(new Blob([historyCsv()], { type: 'text/csv' }), fileName('history', 'csv')),
  exact: async () => save(new Blob([await workerReport(1)], { type: 'text/csv' }), fileName('exact', 'csv')),
  summary: async () => save(new Blob([await workerReport(2, messages())], { type: 'text/plain' }), fileName('summary', 'txt')),
};

export function listenToLab(button) {
  button.addEventListener('click', () => {
    setLabShown(panel.hidden);
    plotMode = -1;   // made again at the panel's width
    updateLab(performance.now());
    // Under the picture (phones, small windows) the panel is brought into view; the picture keeps
    // the keyboard without scrolling back to itself.
    givePictureKeyboard();
    if (!panel.hidden && document.body.classList.contains('lab-under')) panel.scrollIntoView({ block: 'start' });
  });
  for (const download of panel.querySelectorAll('[data-download]'))
    download.addEventListener('click', () => {
      if (program.state) DOWNLOADS[download.dataset.download]();
      givePictureKeyboard();
    });
  onLanguage(() => {
    if (!panel.hidden) updateLab(performance.now());
  });
  window.addEventListener('resize', () => {
    if (plot && !panel.hidden) plot.setSize(plotSize());
  });
  fit();
}
