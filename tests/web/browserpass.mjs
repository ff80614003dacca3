// The browser pass: Vandrel's site served on localhost and driven in Debian's
// headless Chromium through the DevTools protocol, as a person uses it.
//
// usage: node browserpass.mjs SITE   (node's test runner reports each test)
//
// VANDREL_CHROMIUM names the browser (/usr/bin/chromium), VANDREL_DEMOCHECK
// the host's vandrel_democheck, VANDREL_WEB_SOAK_SECONDS and
// VANDREL_WEB_SOAK_SEED the soak's length and its seed (a failed soak prints
// its seed, to run it again).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  titles, editorButtons, dialogPlaces, cellCentre, cellsOfRows, binaryBoxText, waitFor,
  shownWindows, waitForWindow, waitForWindowGone, waitForGrid, click, clickIn, keys, keysTo,
  commandByKeys,
  typePath, drawCells, accessibleNodes, enableScreenReader, clientOrigin,
} from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const project = path.resolve(here, '../..');
const require = createRequire(path.join(project, 'tools', 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] ?? path.join(project, 'build-web', 'site'));
const chromium = process.env.VANDREL_CHROMIUM || '/usr/bin/chromium';
const democheck = process.env.VANDREL_DEMOCHECK
  || path.join(project, 'build-web', 'host', 'tests', 'asm', 'vandrel_democheck');
const home = '/home/web_user';

const smileyRows = ['00111100', '01000010', '10100101', '10000001',
                    '10100101', '10011001', '01000010', '00111100'];
const smileyFile = Buffer.from(smileyRows.map(row => `.db %${row}\r\n`).join(''), 'latin1');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vandrel-web-'));
let server;
let origin;
let browser;

// Serves the site on a free port of localhost: the server and its origin.
async function serveSite() {
  const child = spawn('python3', [path.join(here, 'serve.py'), site, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await once(child.stdout, 'data');
  return { child, origin: line.toString().trim().replace(/\/$/, '') };
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}`);
  ({ child: server, origin } = await serveSite());
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check',
           '--disable-dev-shm-usage', '--window-size=1280,800'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A page of its own, in its own browser context (its own storage) unless
// given one, with downloads into a folder of its own and every page error and
// console error kept.
async function openVandrel({ context, beforeLoad, at = origin } = {}) {
  context ??= await browser.createBrowserContext();
  await context.overridePermissions(at, ['clipboard-read', 'clipboard-write',
                                         'clipboard-sanitized-write']);
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: downloads, browserContextId: context.id,
  });
  // Each is also printed as it comes, so the log shows which step it followed.
  const faults = [];
  const fault = text => {
    console.log(`# ${text}`);
    faults.push(text);
  };
  page.on('pageerror', error => fault(`page error: ${error.message}`));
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
    await beforeLoad(page, session);
  await page.goto(`${at}/`);
  await waitForWindow(page, titles.editor);
  return { context, page, session, downloads, faults, questions };
}

// Waits until the browser has finished the download of name, and gives it.
async function downloaded(downloads, name) {
  const file = path.join(downloads, name);
  await waitFor(() => fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)
                      && fs.readdirSync(downloads).every(entry => !entry.endsWith('.crdownload')),
                `the download ${name} (in the folder: ${fs.readdirSync(downloads).join(', ')})`);
  return fs.readFileSync(file);
}

const storedFile = (page, file) => page.evaluate(
  target => { try { return Array.from(window.vandrel.FS.readFile(target)); } catch { return null; } },
  file);

const clipboard = page => page.evaluate(() => navigator.clipboard.readText());

// How many windows of that title are shown: a box that passes no title of
// its own carries the program's name, as the editor does.
const windowsTitled = async (page, title) =>
  (await shownWindows(page)).filter(shown => shown.title === title).length;

const beeps = page => page.evaluate(() => window.vandrel.vandrelBeeps || 0);

// Brings files into the page's storage through the files panel's picker.
async function bringIn(page, ...files) {
  const picker = await page.$('#picker');
  await picker.uploadFile(...files);
  await waitFor(() => page.$eval('#files-status', element => element.textContent.length > 0),
                'the files panel to answer');
  const said = await page.$eval('#files-status', element => element.textContent);
  await page.$eval('#files-status', element => { element.textContent = ''; });
  return said;
}

// A step of a test: on failure the page's picture is kept, and the failure
// says where.
const shots = process.env.VANDREL_WEB_SHOTS || path.join(project, 'build-web', 'browserpass-shots');
async function step(t, page, name, body) {
  await t.test(name, async () => {
    try {
      await body();
    } catch (error) {
      fs.mkdirSync(shots, { recursive: true });
      const shot = path.join(shots, `${name.replace(/[^A-Za-z0-9]+/g, '-').slice(0, 60)}.png`);
      await page.screenshot({ path: shot }).catch(() => {});
      error.message += `\n(the page then: ${shot})`;
      throw error;
    }
  });
}

function writeScratch(name, bytes) {
  const folder = fs.mkdtempSync(path.join(scratch, 'in-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}

test('the road: draw, copy, save, reload and load, refuse a short file, export, about, quit', async t => {
  const { context, page, downloads, faults } = await openVandrel();
  const cells = cellsOfRows(smileyRows);

  await step(t, page, 'the page loads and the editor shows its clear grid at its designed place', async () => {
    const editor = await waitForWindow(page, titles.editor);
    assert.ok(Math.abs(editor.client.x - clientOrigin.x) <= 1, `the editor's client area is at x ${editor.client.x}`);
    await waitForGrid(page, []);
  });

  await step(t, page, 'draw, update, and both copies put the exact text on the clipboard', async () => {
    await drawCells(page, cells);
    await click(page, editorButtons.update);
    await click(page, editorButtons.copy);
    await waitFor(async () => (await clipboard(page)) === binaryBoxText(smileyRows),
                  'the copy button\'s text on the clipboard');
    await page.evaluate(() => navigator.clipboard.writeText('something else'));
    await commandByKeys(page, ['Control', 'KeyC'],
                        async () => (await clipboard(page)) === binaryBoxText(smileyRows),
                        'Binary Box text on the clipboard');
  });

  await step(t, page, 'save: the download arrives with the 120 bytes', async () => {
    await click(page, editorButtons.save);
    await waitForWindow(page, titles.save);
    await typePath(page, titles.save, dialogPlaces.savePath, `${home}/smiley.83B`);
    await clickIn(page, titles.save, dialogPlaces.saveOk);
    await waitForWindowGone(page, titles.save);
    assert.deepEqual(await downloaded(downloads, 'smiley.83B'), smileyFile);
  });

  await step(t, page, 'after a reload, Load lists the file and loads it back', async () => {
    await page.reload();
    await waitForWindow(page, titles.editor);
    await waitForGrid(page, []);
    // The only file stored: the list's first entry, which a click puts into
    // the path field.
    await commandByKeys(page, ['Control', 'KeyO'], titles.load);
    await clickIn(page, titles.load, dialogPlaces.loadFirstFile);
    await clickIn(page, titles.load, dialogPlaces.loadOk);
    await waitForWindowGone(page, titles.load);
    await waitForGrid(page, cells);
  });

  await step(t, page, 'a 119-byte file brought in through the panel is refused, and the sprite kept', async () => {
    const said = await bringIn(page, writeScratch('short.83B', smileyFile.subarray(0, 119)));
    assert.match(said, /Brought in short\.83B/);
    await commandByKeys(page, ['Control', 'KeyO'], titles.load);
    await typePath(page, titles.load, dialogPlaces.loadPath, `${home}/short.83B`);
    const beepsBefore = await beeps(page);
    await clickIn(page, titles.load, dialogPlaces.loadOk);
    await waitForWindow(page, titles.error);
    assert.equal(await beeps(page), beepsBefore + 1);
    // The box answered, the load dialog hands back to the editor, whose
    // sprite is as it was.
    await keysTo(page, titles.error, 'Enter');
    await waitForWindowGone(page, titles.error);
    await waitForWindowGone(page, titles.load);
    await waitForWindow(page, titles.editor);
    await waitForGrid(page, cells);
  });

  await step(t, page, 'export: the download assembles and runs on both calculators', async () => {
    await click(page, editorButtons.update);
    await commandByKeys(page, ['Control', 'KeyE'], titles.export);
    await typePath(page, titles.export, dialogPlaces.exportPath, `${home}/smiley.asm`);
    await clickIn(page, titles.export, dialogPlaces.exportOk);
    await waitForWindowGone(page, titles.export);
    const source = await downloaded(downloads, 'smiley.asm');
    const file = writeScratch('smiley.asm', source);
    execFileSync(democheck, [file, ...smileyRows], { stdio: 'inherit' });
  });

  await step(t, page, 'both about windows, then Quit answered No, then Yes', async () => {
    for (const [key, title] of [['KeyA', titles.author], ['KeyP', titles.program]]) {
      await commandByKeys(page, ['Control', key], title);
    }
    // The question box carries the program's name, beside the editor's.
    const questionShown = async () => (await windowsTitled(page, titles.editor)) === 2;
    await commandByKeys(page, ['Control', 'KeyQ'], questionShown, 'question box');
    await keys(page, 'KeyN');
    await waitFor(async () => (await windowsTitled(page, titles.editor)) === 1, 'No to end it');
    await commandByKeys(page, ['Control', 'KeyQ'], questionShown, 'question box');
    await keys(page, 'KeyY');
    await waitFor(() => page.$eval('#notice', element => !element.hidden
                                   && element.innerText.includes('Vandrel has ended.')),
                  'the page to say that Vandrel has ended');
    assert.deepEqual(await shownWindows(page), []);
    await page.click('#restart');
    await waitForWindow(page, titles.editor);
  });

  assert.deepEqual(faults, []);
  await context.close();
});

test('storage refused, as in private browsing: the Error box, and nothing lost', async () => {
  const { context, page, downloads, faults } = await openVandrel({
    beforeLoad: page => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('A mutation operation was attempted on a database that did not '
                               + 'allow mutations.', 'InvalidStateError');
      };
    }),
  });
  await drawCells(page, [1, 64]);
  await click(page, editorButtons.update);
  await commandByKeys(page, ['Control', 'KeyS'], titles.save);
  await typePath(page, titles.save, dialogPlaces.savePath, `${home}/private.83B`);
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindow(page, titles.error);
  await keysTo(page, titles.error, 'Enter');
  await waitForWindowGone(page, titles.error);
  await waitForWindow(page, titles.save);
  await clickIn(page, titles.save, dialogPlaces.saveCancel);
  await waitForGrid(page, [1, 64]);
  assert.deepEqual(fs.readdirSync(downloads), []);
  assert.deepEqual(faults.filter(fault => !fault.includes('the browser keeps no files')), []);
  await context.close();
});

test('storage full: the Error box, the dialog stays up, and the stored file is as it was', async () => {
  const { context, page, downloads, faults } = await openVandrel();
  await drawCells(page, [8]);
  await click(page, editorButtons.update);
  await commandByKeys(page, ['Control', 'KeyS'], titles.save);
  await typePath(page, titles.save, dialogPlaces.savePath, `${home}/full.83B`);
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindowGone(page, titles.save);
  const kept = await downloaded(downloads, 'full.83B');

  // Storage full: the browser's store refuses every write, as IndexedDB does
  // once the origin's quota is used up. (Chromium's own quota override is
  // not enforced on an open database at once.)
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await drawCells(page, [57], [8, 57]);
  await click(page, editorButtons.update);
  await commandByKeys(page, ['Control', 'KeyS'], titles.save);
  await typePath(page, titles.save, dialogPlaces.savePath, `${home}/full.83B`);
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindow(page, titles.error);
  await keysTo(page, titles.error, 'Enter');
  await waitForWindow(page, titles.save);
  await clickIn(page, titles.save, dialogPlaces.saveCancel);

  // What lasts is what the full storage held: the first save.
  await page.reload();
  await waitForWindow(page, titles.editor);
  assert.deepEqual(Buffer.from(await storedFile(page, `${home}/full.83B`)), kept);
  assert.deepEqual(faults, []);
  await context.close();
});

test('a stored name that clashes is replaced only when the user says so', async () => {
  const { context, page, faults, questions } = await openVandrel();
  const first = Buffer.from('.db %11111111\r\n'.repeat(8), 'latin1');
  const second = Buffer.from('.db %00000001\r\n'.repeat(8), 'latin1');
  assert.match(await bringIn(page, writeScratch('clash.83B', first)), /Brought in clash\.83B/);

  page.answerQuestions = false;
  assert.match(await bringIn(page, writeScratch('clash.83B', second)), /kept as it was/);
  assert.equal(questions.length, 1);
  assert.match(questions[0], /"clash\.83B" is stored already/);
  assert.deepEqual(Buffer.from(await storedFile(page, `${home}/clash.83B`)), first);

  page.answerQuestions = true;
  assert.match(await bringIn(page, writeScratch('clash.83B', second)), /Brought in clash\.83B/);
  assert.equal(questions.length, 2);
  assert.deepEqual(Buffer.from(await storedFile(page, `${home}/clash.83B`)), second);
  assert.deepEqual(faults, []);
  await context.close();
});

test('after the first visit the site opens with no network', async () => {
  // A server of its own, stopped once the site is kept: then only the
  // service worker's copy can answer the reload.
  const own = await serveSite();
  try {
    const { context, page, faults } = await openVandrel({ at: own.origin });
    await waitFor(() => page.evaluate(() => navigator.serviceWorker.controller !== null),
                  'the service worker to keep the site');
    own.child.kill();
    await once(own.child, 'exit');
    await page.setOfflineMode(true);
    await page.reload();
    await waitForWindow(page, titles.editor);
    await waitForGrid(page, []);
    assert.deepEqual(faults, []);
    await context.close();
  } finally {
    own.child.kill();
  }
});

test('a short random soak of clicks and keys: no trap, no uncaught error', async () => {
  const seconds = Number(process.env.VANDREL_WEB_SOAK_SECONDS || 45);
  const seed = Number(process.env.VANDREL_WEB_SOAK_SEED || Date.now() % 1000000);
  let state = seed >>> 0;
  const random = () => {  // mulberry32
    state = (state + 0x6D2B79F5) >>> 0;
    let value = state;
    value = Math.imul(value ^ (value >>> 15), value | 1);
    value ^= value + Math.imul(value ^ (value >>> 7), value | 61);
    return ((value ^ (value >>> 14)) >>> 0) / 4294967296;
  };
  const pick = list => list[Math.floor(random() * list.length)];
  const { context, page, faults } = await openVandrel();
  let crashed = '';
  const keyChoices = [['Control', 'KeyN'], ['Control', 'KeyF'], ['Control', 'KeyC'],
                      ['Control', 'KeyA'], ['Control', 'KeyP'], ['Control', 'KeyE'],
                      ['Control', 'KeyS'], ['Control', 'KeyO'], ['Control', 'KeyQ'],
                      ['Enter'], ['Escape'], ['Tab'], ['KeyN'], ['Space'], ['ArrowDown']];
  const end = Date.now() + seconds * 1000;
  let actions = 0;
  while (Date.now() < end) {
    if (random() < 0.7)
      await click(page, { x: Math.floor(random() * 900), y: Math.floor(random() * 700) });
    else
      await keys(page, ...pick(keyChoices));
    ++actions;
    crashed = await page.$eval('#notice', element => (!element.hidden
                                && element.innerText.startsWith('Vandrel stopped')) ? element.innerText : '');
    if (crashed)
      break;
    const ended = await page.$eval('#notice', element => !element.hidden
                                   && element.innerText.includes('Vandrel has ended.'));
    if (ended) {
      await page.click('#restart');
      await waitForWindow(page, titles.editor);
    }
  }
  assert.equal(crashed, '', `seed ${seed}: ${crashed}`);
  assert.deepEqual(faults, [], `seed ${seed}, after ${actions} actions`);
  assert.ok(actions > 20, `only ${actions} actions in ${seconds} s`);
  await context.close();
});

// What Qt's browser platform gives screen readers, once its button for them
// is pressed: the buttons and menus by name, and the grid by its name only
// (it has no table or cell roles); the Binary Box is not in the tree.
test('screen readers: the accessibility tree names the buttons, the menus and the grid', async () => {
  const { context, page, faults } = await openVandrel();
  await enableScreenReader(page);
  const nodes = await waitFor(async () => {
    const found = await accessibleNodes(page);
    return found.some(node => node.name === 'Update Binary Box') ? found : null;
  }, 'the buttons in the accessibility tree');
  for (const name of ['Update Binary Box', 'Copy Binary Box to Clipboard', 'Save Binary Box as...',
                      'Load 83B File'])
    assert.ok(nodes.some(node => node.role === 'button' && node.name === name),
              `no button "${name}" in ${JSON.stringify(nodes.filter(node => node.name))}`);
  for (const name of ['File', 'Edit', 'About'])
    assert.ok(nodes.some(node => node.role === 'menuitem' && node.name === name), `no menu "${name}"`);
  assert.ok(nodes.some(node => node.name === 'Sprite grid'), 'the grid is not named');
  console.log('accessibility tree:', JSON.stringify(nodes.filter(node => node.name || node.value)));
  assert.deepEqual(faults, []);
  await context.close();
});
