// An exact-motion worker: the program's frames beside the exact motion, and the exact curves of
// a set of parameters, in a WebAssembly module of its own (camsim-lab.js), so that the program's
// frames do not wait for it. The page starts two: one keeps the record of the run, the other
// computes curves, so that neither waits for the other.
// Messages from the page: first { module: text, wasm: bytes }, its module's script and compiled
// code's bytes (the worker loads no file itself: a worker of the one file has a null origin, from
// which WebKit loads no blob, and WebKit's offline workers do not reach the service worker's files);
// then { start: values } (the record starts again from these values),
// { frames: values, numbers } (the values after each of the frames numbered, one after another),
// { curves: values, key }, { report: kind, id, messages }, { errors: true, id }, { figure: values, id }
// (the values of the panel's figure, NaN where none is drawn).
// To the page: { curves, jumps, key } when the curves of a request are computed (a newer request takes
// the place of an older one not yet done), { id, text } for a report, { id, errors } for the
// error summary's numbers, { id, figure: { range, step, ticks } } for the figure's value axis.

// Degrees computed between two looks at newer messages.
const SHARE = 30;

let lab = null;        // the module
let record = 0;        // its record of the run
let table = 0;         // its table of curves
let figure = 0;        // its figure's values
let wanted = null;     // the newest curves request not yet begun
let computing = false;
const waiting = [];    // messages that came before the module was ready

function give(at, values) {
  lab.HEAPF64.set(values, at / 8);
}

// Lets the messages that came in the meantime be handled, without the 4 ms of a nested timeout.
const channel = new MessageChannel();
let resumeAfterMessages = null;
channel.port1.onmessage = () => resumeAfterMessages();
function messagesHandled() {
  return new Promise((resolve) => {
    resumeAfterMessages = resolve;
    channel.port2.postMessage(null);
  });
}

async function computeCurves() {
  computing = true;
  if (!table) table = lab._camsim_lab_curves_new();
  while (wanted) {
    const job = wanted;
    wanted = null;
    give(lab._camsim_lab_curves_given(table), job.curves);
    for (let d = 0; d < lab._camsim_lab_curve_degrees() && !wanted; d += SHARE) {
      lab._camsim_lab_curves_compute(table, d, d + SHARE);
      await messagesHandled();
    }
    if (!wanted) {
      const at = lab._camsim_lab_curves(table) / 8, jumpsAt = lab._camsim_lab_curves_jumps(table) / 8;
      postMessage({ curves: lab.HEAPF64.slice(at, at + lab._camsim_lab_curves_size()),
        jumps: lab.HEAPF64.slice(jumpsAt, jumpsAt + lab._camsim_lab_curve_degrees()), key: job.key });
    }
  }
  computing = false;
}

function handle(message) {
  if (message.start) {
    if (record) lab._camsim_lab_delete(record);
    record = lab._camsim_lab_new();
    give(lab._camsim_lab_given(record), message.start);
    lab._camsim_lab_start(record);
  } else if (message.frames && record) {
    const count = message.frames.length / message.numbers.length;
    const at = lab._camsim_lab_given(record);
    message.numbers.forEach((frame, i) => {
      give(at, message.frames.subarray(i * count, (i + 1) * count));
      lab._camsim_lab_frame(record, frame);
    });
  } else if (message.curves) {
    wanted = message;
    if (!computing) computeCurves();
  } else if (message.report !== undefined) {
    // The report's messages in the page's language where it gives them, else in English.
    const messages = message.messages || {};
    lab.camsimPage = { translate: (english) => messages[english] ?? null };
    const text = record ? lab.UTF8ToString(lab._camsim_lab_report(record, message.report)) : null;
    postMessage({ id: message.id, text });
  } else if (message.figure) {
    postMessage({ id: message.id, figure: axisOf(message.figure) });
  } else if (message.errors) {
    postMessage({ id: message.id, errors: record ? errorsOf(lab._camsim_lab_errors(record) / 8) : null });
  }
}

// The error summary's numbers by the names the module gives them: { whole, firstFrame, …,
// maxError: { Xk, …, Yktt }, meanError: { … } }.
function errorsOf(at) {
  const errors = {};
  lab.HEAPF64.subarray(at, at + lab._camsim_lab_errors_size()).forEach((value, i) => {
    const [name, quantity] = lab.UTF8ToString(lab._camsim_lab_errors_name(record, i)).split('.');
    if (quantity === undefined) errors[name] = value;
    else (errors[name] ??= {})[quantity] = value;
  });
  return errors;
}

// The value axis of the figure's values, by camsim-replay's rule.
function axisOf(values) {
  if (!figure) figure = lab._camsim_lab_figure_new();
  give(lab._camsim_lab_figure_values(figure, values.length), values);
  lab._camsim_lab_figure_axis(figure);
  const count = lab._camsim_lab_figure_tick_count(figure);
  return { range: [lab._camsim_lab_figure_low(figure), lab._camsim_lab_figure_high(figure)],
    step: lab._camsim_lab_figure_step(figure),
    ticks: Array.from({ length: count }, (_, k) => lab._camsim_lab_figure_tick(figure, k)) };
}

// The module's script defines createCamsimLab in the worker's global scope.
function load({ module, wasm }) {
  (0, eval)(module);
  createCamsimLab({ wasmBinary: wasm }).then((made) => {
    lab = made;
    for (const message of waiting.splice(0)) handle(message);
  });
}

onmessage = ({ data }) => {
  if (data.module !== undefined) load(data);
  else if (lab) handle(data);
  else waiting.push(data);
};
