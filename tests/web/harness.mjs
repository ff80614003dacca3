// What every area of the browser pass stands on: the site served on
// localhost, one browser of the chosen engine (./engines.mjs) for the whole
// pass, pages of their own with every page error kept, downloads waited for,
// and steps that keep the page's picture when they fail.
//
// VANDREL_BROWSER_ENGINE chooses the engine (chromium, the default, firefox
// or webkit), VANDREL_DEMOCHECK the host's vandrel_democheck, and
// VANDREL_WEB_SHOTS the folder of the failed steps' pictures.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { engines } from './engines.mjs';
import { titles, shownWindows, waitFor, waitForWindow, commandByKeys, keys } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const project = path.resolve(here, '../..');
export const site = path.resolve(process.argv[2] ?? path.join(project, 'build-web', 'site'));
export const democheck = process.env.VANDREL_DEMOCHECK
  || path.join(project, 'build-web', 'host', 'tests', 'asm', 'vandrel_democheck');
// The program's home folder in the page.
export const home = '/home/web_user';

export const engineName = process.env.VANDREL_BROWSER_ENGINE || 'chromium';
const engine = engines[engineName];
assert.ok(engine, `no engine ${engineName}: ${Object.keys(engines).join(', ')}`);
// A test's options where it needs what the engine's driver lacks: it is
// then reported as skipped, with the reason.
export const needs = what => (engine.lacks[what] ? { skip: `${engineName}: ${engine.lacks[what]}` } : {});
// The same for a step of a test: whether the engine's driver can do it.
export const can = what => !engine.lacks[what];
export const readsTheTree = needs('tree');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vandrel-web-'));
// The scripts that the server puts into the page before its own, for an
// engine whose driver cannot (./webkit.mjs).
const preloads = path.join(scratch, 'preloads');
let server;
export let origin;
export let browser;

// The program's wasm has no names of its own: the build's map of them,
// beside the site (web.sh copies it with the site), names each function a
// stack gives by number ("wasm-function[1234]"), in every engine's form.
const wasmNames = (() => {
  let text;
  try {
    text = fs.readFileSync(path.join(site, '..', 'vandrel.js.symbols'), 'latin1');
  } catch {
    return new Map();
  }
  const unescape = name => name.replace(/\\([0-9a-f]{2})/g,
    (_, code) => String.fromCharCode(parseInt(code, 16)));
  return new Map(text.split('\n').filter(line => line.includes(':')).map(line => {
    const at = line.indexOf(':');
    return [line.slice(0, at), unescape(line.slice(at + 1))];
  }));
})();

function namedWasmFrames(line) {
  return line.replace(/wasm-function\[(\d+)\]/g, (frame, index) =>
    wasmNames.has(index) ? `${frame} ${wasmNames.get(index)}` : frame);
}

// Serves the site on a free port of localhost: the server and its origin.
export async function serveSite() {
  const child = spawn('python3', [path.join(here, 'serve.py'), site, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'],
                        env: { ...process.env, VANDREL_TEST_PRELOADS: preloads } });
  const [line] = await once(child.stdout, 'data');
  return { child, origin: line.toString().trim().replace(/\/$/, '') };
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}`);
  ({ child: server, origin } = await serveSite());
  browser = await engine.launch({ binary: engine.binary, scratch, preloads });
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A browser context (its own storage), whose downloads go into a folder of
// its own.
const downloadFolders = new WeakMap();
export async function newContext() {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  downloadFolders.set(context, downloads);
  return context;
}

// A page of its own, in a context of its own unless given one, and every page
// error and console error kept.
export async function openVandrel({ context, beforeLoad, at = origin } = {}) {
  context ??= await newContext();
  await engine.grant(context, at);
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  const downloads = downloadFolders.get(context);
  // Each is also printed as it comes, so the log shows which step it followed.
  const faults = [];
  const fault = text => {
    console.log(`# ${text}`);
    faults.push(text);
  };
  // Where it was thrown is printed too, for the log, not compared.
  page.on('pageerror', error => {
    fault(`page error: ${error.message}`);
    for (const line of String(error.stack || '').split('\n').filter(Boolean))
      console.log(`#   ${namedWasmFrames(line)}`);
  });
  page.on('console', message => {
    if (message.type() === 'error')
      fault(`console error: ${message.text()}`);
  });
  const questions = [];
  page.on('dialog', async dialog => {
    questions.push(dialog.message());
    await (page.answerQuestions === false ? dialog.dismiss() : dialog.accept());
  });
  if (beforeLoad)
    await beforeLoad(page);
  await page.goto(`${at}/`);
  try {
    await waitForWindow(page, titles.editor);
  } catch (error) {
    // A start that never ends: what the page shows and holds then.
    const state = await page.evaluate(() => JSON.stringify({
      ready: document.readyState,
      windows: document.querySelector('#qt-shadow-container')?.shadowRoot
        ?.querySelectorAll('.qt-window').length ?? null,
      text: document.body.innerText.slice(0, 300),
    })).catch(failure => failure.message);
    error.message += `\n(the page then: ${await keepPicture(page, 'open-vandrel')}, ${state})`;
    throw error;
  }
  return { context, page, downloads, faults, questions };
}

// Waits until the browser has finished the download of name, and gives it.
export async function downloaded(downloads, name) {
  const file = path.join(downloads, name);
  const partial = entry => engine.partialDownload && entry.endsWith(engine.partialDownload);
  await waitFor(() => fs.existsSync(file) && fs.readdirSync(downloads).every(entry => !partial(entry)),
                `the download ${name} (in the folder: ${fs.readdirSync(downloads).join(', ')})`);
  return fs.readFileSync(file);
}

// The clipboard's text, and the clipboard given other text, as another
// program would.
export const clipboard = page => engine.clipboard.read(page);
export const setClipboard = (page, text) => engine.clipboard.write(page, text);

// What look() reads from the page, read again while the page's document is
// being replaced (its restart reloads it): only a script that acts on
// nothing may be run twice.
export const reading = (look, what) => waitFor(async () => ({ value: await look() }), what)
  .then(({ value }) => value);

// How many windows of that title are shown: a box that passes no title of
// its own carries the program's name, as the editor does.
export const windowsTitled = async (page, title) =>
  (await shownWindows(page)).filter(shown => shown.title === title).length;

export const beeps = page => page.evaluate(() => window.vandrel.vandrelBeeps || 0);

// A step of a test: on failure the page's picture is kept, and the failure
// says where.
const shots = process.env.VANDREL_WEB_SHOTS || path.join(project, 'build-web', 'browserpass-shots');
async function keepPicture(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  const shot = path.join(shots, `${name.replace(/[^A-Za-z0-9]+/g, '-').slice(0, 60)}.png`);
  await page.screenshot({ path: shot }).catch(() => {});
  return shot;
}

export async function step(t, page, name, body) {
  await t.test(name, async () => {
    try {
      await body();
    } catch (error) {
      error.message += `\n(the page then: ${await keepPicture(page, name)})`;
      throw error;
    }
  });
}

// Opens both about windows, then asks to quit twice, answering the question
// box (which carries the program's name, beside the editor's) with the key
// no, then with the key yes, and waits for the page to say Vandrel ended.
export async function aboutWindowsThenQuit(page, { no, yes, beforeAnswer = async () => {} }) {
  for (const [key, title] of [['KeyA', titles.author], ['KeyP', titles.program]])
    await commandByKeys(page, ['Control', key], title);
  const questionShown = async () => (await windowsTitled(page, titles.editor)) === 2;
  await commandByKeys(page, ['Control', 'KeyQ'], questionShown, 'question box');
  await beforeAnswer();
  await keys(page, no);
  await waitFor(async () => (await windowsTitled(page, titles.editor)) === 1, `${no} to answer No`);
  await commandByKeys(page, ['Control', 'KeyQ'], questionShown, 'question box');
  await keys(page, yes);
  await waitFor(() => page.$eval('#notice', element => !element.hidden
                                 && element.innerText.includes('Vandrel has ended.')),
                `${yes} to answer Yes and end Vandrel`);
}

// A file of that name and those bytes, in a folder of its own, for the
// browser's file picker.
export function writeScratch(name, bytes) {
  const folder = fs.mkdtempSync(path.join(scratch, 'in-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}
