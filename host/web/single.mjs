// Writes the one file, camsim-VERSION.html: the page of a build folder with everything it uses
// inside, for a page opened from a disk, where a browser loads no other file beside it.
//   node single.mjs FOLDER OUTPUT FILE...
// FILE names the build's files in FOLDER (page_files and the program's). The page's modules become
// one module (esbuild, from page.js); the page's styles, classic scripts and icon go in its text;
// every other file of the build that the page or those files still name (the .wasm files, the
// panel's worker and its module) goes in as data, laid out as blob addresses in window.camsimFiles before anything
// else runs (files.js). The service worker and the manifest are the served page's only.
import { build } from 'esbuild';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [folder, output, ...files] = process.argv.slice(2);
if (!folder || !output || files.length === 0) {
  console.error('usage: node single.mjs FOLDER OUTPUT FILE...');
  process.exit(2);
}
const ENTRY = 'page.js';
const SERVED_ONLY = ['sw.js', 'manifest.webmanifest'];
const TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png' };
const typeOf = (name) => TYPES[path.extname(name)] || 'application/octet-stream';
const read = (name) => readFileSync(path.join(folder, name));
const fail = (message) => {
  console.error(`single.mjs: ${message}`);
  process.exit(1);
};

// A text inside a <script> or <style>: nothing in it may close the element early.
const inElement = (text) => text.replace(/<\/(script|style)/gi, '<\\/$1');
const inScript = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

const bundle = await build({
  entryPoints: [path.join(folder, ENTRY)], bundle: true, format: 'esm', minify: true,
  write: false, metafile: true, logLevel: 'warning', legalComments: 'inline',
});
const bundled = new Set(Object.keys(bundle.metafile.inputs).map((input) => path.basename(input)));

const inlined = new Set(['index.html', ...bundled, ...SERVED_ONLY]);
let html = read('index.html').toString();
const attribute = (tag, name) => new RegExp(`\\s${name}="([^"]*)"`).exec(tag)?.[1];
html = html.replace(/<link\b[^>]*>/g, (tag) => {
  const rel = attribute(tag, 'rel'), href = attribute(tag, 'href');
  if (!files.includes(href)) return tag;
  inlined.add(href);
  if (rel === 'manifest') return '';
  if (rel === 'stylesheet') return `<style>${inElement(read(href).toString())}</style>`;
  return tag.replace(`href="${href}"`, `href="data:${typeOf(href)};base64,${read(href).toString('base64')}"`);
});
html = html.replace(/<script\b([^>]*)\ssrc="([^"]*)"([^>]*)><\/script>/g, (tag, before, src, after) => {
  if (!files.includes(src)) return tag;
  inlined.add(src);
  const code = src === ENTRY ? bundle.outputFiles[0].text : read(src).toString();
  return `<script${before}${after}>${inElement(code)}</script>`;
});
const left = /\s(?:src|href)="(?!data:|#)([^"]*)"/.exec(html);
if (left) fail(`index.html still names ${left[1]}`);

// The files the page and its worker open by name, each laid out by the first that names it: the
// page, or a script run as a worker, whose blob is of another origin and so makes its own blobs.
// A script's text then begins with the table of the files it names.
const texts = new Map(files.filter((name) => !inlined.has(name) && typeOf(name) === 'text/javascript')
  .map((name) => [name, read(name).toString()]));
const placed = new Set(inlined);
function named(text) {
  const found = files.filter((name) => !placed.has(name) && text.includes(name));
  for (const name of found) placed.add(name);
  return found;
}
// The table's blobs are made where it runs, from [name, type, text or base64] entries.
const LAY = `(entries) => Object.fromEntries(entries.map(([name, type, data, base64]) => [name,
  URL.createObjectURL(new Blob([base64 ? Uint8Array.from(atob(data), (c) => c.charCodeAt(0)) : data], { type }))]))`;
const table = (names) => `(${LAY})(${inScript(names.map(entry))})`;
// A script a worker imports adds its files to the worker's table, never replaces it.
const addTable = (names) => `self.camsimFiles = Object.assign(self.camsimFiles || {}, ${table(names)});`;
function entry(name) {
  if (!texts.has(name)) return [name, typeOf(name), read(name).toString('base64'), true];
  const inside = named(texts.get(name));
  return [name, typeOf(name), inside.length ? `${addTable(inside)}\n${texts.get(name)}` : texts.get(name), false];
}
const layout = `window.camsimFiles = ${table(named(html))};`;
const firstScript = html.indexOf('<script');
if (firstScript < 0) fail('index.html has no script');
html = `${html.slice(0, firstScript)}<script>${layout}</script>\n${html.slice(firstScript)}`;

mkdirSync(path.dirname(output), { recursive: true });
writeFileSync(`${output}.part`, html);
renameSync(`${output}.part`, output);
const size = Buffer.byteLength(html);
console.log(`one file: ${output}: ${(size / 1024).toFixed(0)} KiB (goal: at most 1024 KiB)`);
