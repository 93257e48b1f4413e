// The exact-motion worker: the program's frames beside the exact motion, in a WebAssembly module of
// its own (camsim-lab.js), so that the program's frames do not wait for it. Messages from the page:
// { start: values }, { frame, values }, { report: kind, id, messages }; to the page: { curves, version } when
// the curves are computed, { id, text } for a report. In the one file the worker is a blob, and
// self.camsimFiles, put before this text, names the blobs of its module and the module's .wasm.
const labFile = (name) => (self.camsimFiles ? self.camsimFiles[name] : name);
importScripts(labFile('camsim-lab.js'));

let lab = null;        // the module
let record = 0;        // its record of the current start of the program
let version = -1;
const waiting = [];    // messages that came before the module was ready

function give(values) {
  lab.HEAPF64.set(values, lab._camsim_lab_given(record) / 8);
}

function postCurves(now) {
  if (now === version) return;
  version = now;
  const at = lab._camsim_lab_curves(record) / 8;
  postMessage({ curves: lab.HEAPF64.slice(at, at + 4 * 360), version });
}

function handle(message) {
  if (message.start) {
    if (record) lab._camsim_lab_delete(record);
    record = lab._camsim_lab_new();
    version = -1;
    give(message.start);
    postCurves(lab._camsim_lab_start(record));
  } else if (message.values && record) {
    give(message.values);
    postCurves(lab._camsim_lab_frame(record, message.frame));
  } else if (message.report !== undefined) {
    // The report's messages in the page's language where it gives them, else in English.
    const messages = message.messages || {};
    lab.camsimPage = { translate: (english) => messages[english] ?? null };
    const text = record ? lab.UTF8ToString(lab._camsim_lab_report(record, message.report)) : null;
    postMessage({ id: message.id, text });
  }
}

onmessage = ({ data }) => {
  if (lab) handle(data);
  else waiting.push(data);
};

createCamsimLab(self.camsimFiles ? { locateFile: labFile } : {}).then((module) => {
  lab = module;
  for (const message of waiting.splice(0)) handle(message);
});
