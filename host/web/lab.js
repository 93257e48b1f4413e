// The exact-motion panel: one turn by whole degree, the program's estimates as its graph window has
// them beside the exact motion of the current parameters (both from the program), the errors of
// the last whole turn under them, and the run's files to take away.
import uPlot from './uPlot.esm.js';
import { pageFile } from './files.js';
import { messages, numberFormat, onLanguage, text } from './language.js';
import { fit, presentedImage, setLabShown, WIDTH, HEIGHT } from './layout.js';
import { currentSettings, historyCsv, program } from './program.js';

const DEGREES = 360;
// The graph window's colours: velocities x and y, then accelerations x and y.
const COLOURS = ['#00aa00', '#aa0000', '#55ff55', '#ff55ff'];
const QUANTITIES = ['Xkt', 'Ykt', 'Xktt', 'Yktt'];
// The estimates are drawn a few times a second, the errors once a second: each costs a frame a
// share of a millisecond.
const PLOT_EVERY_MS = 250, ERRORS_EVERY_MS = 1000;
const PLOT_HEIGHT = 240;

const panel = document.getElementById('lab');
const plotBox = document.getElementById('plot');
const turnLine = document.getElementById('turn');
const errorsTable = document.getElementById('errors');
const degrees = Array.from({ length: DEGREES }, (_, d) => d);

let plot = null;
let plotMode = -1, plotLanguage = null;   // what the plot's series and labels were made for
let curves = null, curvesVersion = 0;     // the worker's latest, four rows of DEGREES
let plottedVersion = -1;
let exactCurves = [[], []];
let exactRange = null;   // the y axis's extent: the exact curves', so that a stray estimate leaves the plot readable
let plottedAt = -Infinity, errorsAt = -Infinity;

// The exact motion and the record of the run beside it are the worker's.
const worker = new Worker(pageFile('lab_worker.js'));
const answers = new Map();   // report requests by id, waiting for their text
let requests = 0;
worker.onmessage = ({ data }) => {
  if (data.curves) {
    curves = data.curves;
    curvesVersion = data.version;
  } else {
    answers.get(data.id)?.(data.text);
    answers.delete(data.id);
  }
};

// The worker's report of the given kind (1 the exact table of the last whole turn, 2 the error
// summary), its messages from the given table (English without one); null when the program is not
// running.
function workerReport(kind, translations = null) {
  const id = ++requests;
  return new Promise((resolve) => {
    answers.set(id, resolve);
    worker.postMessage({ report: kind, id, messages: translations });
  });
}

// The program's values after its start values (frame 0) and after each frame, for the worker.
export function labValues(frame, buffer, address, count) {
  const values = new Float64Array(buffer.slice(address, address + count * 8));
  worker.postMessage(frame === 0 ? { start: values } : { frame, values }, [values.buffer]);
}

function doubles(address) {
  return new Float64Array(program.instance.HEAPU8.buffer, address, DEGREES);
}

// The graph window hides a table entry of 0 under its zero line (the entries not yet written and
// the gap ahead of the cursor): the panel leaves it out.
function estimates(quantity) {
  const table = doubles(program.instance._camsim_history_table(program.state, quantity));
  return Array.from(table, (v) => (v === 0 ? null : v));
}

function exact(quantity) {
  return Array.from(curves.subarray(quantity * DEGREES, (quantity + 1) * DEGREES), (v) => (Number.isNaN(v) ? null : v));
}

function makePlot(mode) {
  plot?.destroy();
  const [x, y] = [2 * mode, 2 * mode + 1];
  const point = (colour) => ({ stroke: colour, points: { show: true, size: 4, fill: colour, stroke: colour },
    paths: () => null });
  // The ticks' numbers in the page's language, not the browser's.
  const numbers = numberFormat({ maximumFractionDigits: 10 });
  const axis = { stroke: '#aaa', grid: { stroke: '#333', width: 1 }, ticks: { stroke: '#333', width: 1 },
    values: (u, splits) => splits.map((v) => numbers.format(v)) };
  plot = new uPlot({
    width: Math.min(panel.clientWidth - 16, 600),
    height: PLOT_HEIGHT,
    scales: { x: { time: false, range: [0, DEGREES - 1] }, y: { range: (u, min, max) => exactRange || [min, max] } },
    axes: [{ ...axis, label: text('angle') }, { ...axis, label: text(mode ? 'acceleration' : 'velocity'), size: 60 }],
    series: [
      { label: text('angle') },
      { label: `x ${text('estimated')}`, ...point(COLOURS[x]) },
      { label: `y ${text('estimated')}`, ...point(COLOURS[y]) },
      { label: `x ${text('exact')}`, stroke: COLOURS[x], width: 1.5, dash: [6, 3] },
      { label: `y ${text('exact')}`, stroke: COLOURS[y], width: 1.5, dash: [6, 3] },
    ],
    legend: { live: false },
    cursor: { show: false },
  }, [degrees, [], [], [], []], plotBox);
  plotMode = mode;
  plotLanguage = text('angle');
}

// The table reads the summary's English words; its own words are the page's.
async function showErrors(mode) {
  const summary = await workerReport(2);
  if (summary === null) return;
  const heading = /frames (\d+) to (\d+), (\d+) samples/.exec(summary);
  turnLine.textContent = heading ? text('lastTurn', heading[1], heading[2], heading[3]) : text('noTurn');
  const header = [text('quantity'), text('maxError'), text('meanError')];
  const rows = QUANTITIES.slice(2 * mode, 2 * mode + 2)
    .map((name) => new RegExp(`^${name} +(\\S+) +(\\S+)$`, 'm').exec(summary))
    .filter((found) => found !== null)
    .map((found) => [found[0].split(' ')[0], found[1], found[2]]);
  const row = (cells, tag) => {
    const tr = document.createElement('tr');
    tr.append(...cells.map((cell) => Object.assign(document.createElement(tag), { textContent: cell })));
    return tr;
  };
  errorsTable.replaceChildren(row(header, 'th'), ...rows.map((cells) => row(cells, 'td')));
  errorsTable.hidden = rows.length === 0;
}

// Called at the end of every frame of the program, within the frame's own time.
export function updateLab(now) {
  const instance = program.instance;
  if (panel.hidden || !instance || !program.state) return;
  const mode = instance._camsim_graph_mode(program.state);
  const remade = mode !== plotMode || plotLanguage !== text('angle');
  if (remade) makePlot(mode);
  if (curves && (remade || curvesVersion !== plottedVersion)) {
    exactCurves = [exact(2 * mode), exact(2 * mode + 1)];
    plottedVersion = curvesVersion;
    const values = exactCurves.flat().filter((v) => v !== null);
    const [low, high] = [Math.min(...values), Math.max(...values)];
    // A still contact point (exact values of about 0) keeps a readable extent.
    const margin = Math.max((high - low) * 0.2, 0.1);
    exactRange = values.length ? [low - margin, high + margin] : null;
  } else if (now - plottedAt < PLOT_EVERY_MS) {
    return;
  }
  plot.setData([degrees, estimates(2 * mode), estimates(2 * mode + 1), ...exactCurves]);
  plottedAt = now;
  if (remade || now - errorsAt >= ERRORS_EVERY_MS) {
    showErrors(mode);
    errorsAt = now;
  }
}

// The plotted series (degrees, x and y estimated, x and y exact) and the y axis's label.
export function plotted() {
  return plot && !panel.hidden ? { data: plot.data.map((series) => Array.from(series)), axis: plot.axes[1].label,
    ticks: plot.axes.map((axis) => axis._values) } : null;
}

// The files are named by the profile and the semi-axes: camsim-ellipse-M3-N1.5-history.csv.
function fileName(kind, extension) {
  const values = new URLSearchParams(currentSettings() || '');
  const profile = Number(values.get('profile')) === 0 ? 'ellipse' : 'trochoid';
  return `camsim-${profile}-M${values.get('M')}-N${values.get('N')}-${kind}.${extension}`;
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
    document.getElementById('screen').focus();
  });
  for (const download of panel.querySelectorAll('[data-download]'))
    download.addEventListener('click', () => {
      if (program.state) DOWNLOADS[download.dataset.download]();
      document.getElementById('screen').focus();
    });
  onLanguage(() => {
    if (!panel.hidden) updateLab(performance.now());
  });
  window.addEventListener('resize', () => {
    if (plot && !panel.hidden) plot.setSize({ width: Math.min(panel.clientWidth - 16, 600), height: PLOT_HEIGHT });
  });
  fit();
}
