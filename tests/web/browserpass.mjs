// The browser pass: Vandrel's site served on localhost and driven, as a
// person uses it, in Debian's headless Chromium through the DevTools protocol,
// in Debian's headless Firefox ESR through WebDriver BiDi, or in Debian's
// WebKitGTK (WebKit's MiniBrowser on a private X server) through the W3C
// WebDriver protocol (./webdriver.mjs).
//
// usage: node browserpass.mjs SITE   (node's test runner reports each test)
//
// VANDREL_BROWSER_ENGINE chooses the engine (chromium, the default, firefox
// or webkit), VANDREL_CHROMIUM, VANDREL_FIREFOX, VANDREL_MINIBROWSER and
// VANDREL_WEBKITDRIVER name the browsers and WebKit's driver (/usr/bin/chromium,
// /usr/bin/firefox-esr, WebKitGTK's MiniBrowser, /usr/bin/WebKitWebDriver),
// VANDREL_DEMOCHECK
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
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import * as webkit from './webdriver.mjs';
import {
  titles, editorButtons, dialogPlaces, cellCentre, cellsOfRows, binaryBoxText, binaryBoxValue, waitFor,
  shownWindows, waitForWindow, waitForWindowGone, waitForGrid, click, clickIn, keys, keysTo,
  commandByKeys, newSpriteByKeys, closeByFrame,
  typePath, drawCells, accessibleNodes, accessibleNode, named, pressNode, setNodeValue,
  enableScreenReader, pressScreenReaderButton, pressElement, setElementValue, cellName, cellNames, clientOrigin, listEntries, listEntry, waitForCheckedCells,
} from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const project = path.resolve(here, '../..');
const require = createRequire(path.join(project, 'tools', 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] ?? path.join(project, 'build-web', 'site'));
// The engine the pass runs in: Debian's Chromium through the DevTools
// protocol, Debian's Firefox ESR through WebDriver BiDi, or WebKitGTK through
// classic WebDriver.
const engine = process.env.VANDREL_BROWSER_ENGINE || 'chromium';
const browsers = {
  chromium: process.env.VANDREL_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.VANDREL_FIREFOX || '/usr/bin/firefox-esr',
  webkit: process.env.VANDREL_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};
assert.ok(browsers[engine], `no engine ${engine}: chromium, firefox or webkit`);
// What a test needs of its engine's driver that not every driver gives. In
// an engine whose driver lacks it the test is reported as skipped, with the
// reason.
const lacking = {
  chromium: {
    computed: 'its driver computes no role and label of an element (classic WebDriver\'s); the tree is read instead',
  },
  firefox: {
    computed: 'its driver computes no role and label of an element (classic WebDriver\'s)',
    tree: 'WebDriver BiDi gives no accessibility tree to read (the DevTools protocol\'s, Chromium only)',
  },
  webkit: {
    tree: 'WebDriver gives no accessibility tree to read (the DevTools protocol\'s, Chromium only)',
    responses: 'WebDriver does not show the responses the page received',
    storageManager: 'WebKitGTK has no navigator.storage, so there is no answer to give it',
    offline: 'WebDriver cannot take the network away',
  },
};
const needs = what => (lacking[engine]?.[what] ? { skip: `${engine}: ${lacking[engine][what]}` } : {});
// The same for a step of a test: whether the engine's driver can do it.
const can = what => !lacking[engine]?.[what];
const readsTheTree = needs('tree');
const democheck = process.env.VANDREL_DEMOCHECK
  || path.join(project, 'build-web', 'host', 'tests', 'asm', 'vandrel_democheck');
const home = '/home/web_user';

const smileyRows = ['00111100', '01000010', '10100101', '10000001',
                    '10100101', '10011001', '01000010', '00111100'];
const smileyFile = Buffer.from(smileyRows.map(row => `.db %${row}\r\n`).join(''), 'latin1');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vandrel-web-'));
// The scripts that the server puts into the page before its own, for an
// engine whose driver cannot (./webdriver.mjs).
const preloads = path.join(scratch, 'preloads');
let server;
let origin;
let browser;

// Serves the site on a free port of localhost: the server and its origin.
async function serveSite() {
  const child = spawn('python3', [path.join(here, 'serve.py'), site, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'],
                        env: { ...process.env, VANDREL_TEST_PRELOADS: preloads } });
  const [line] = await once(child.stdout, 'data');
  return { child, origin: line.toString().trim().replace(/\/$/, '') };
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}`);
  ({ child: server, origin } = await serveSite());
  browser = engine === 'webkit' ? await webkit.launch({
    binary: browsers.webkit,
    driver: process.env.VANDREL_WEBKITDRIVER || '/usr/bin/WebKitWebDriver',
    scratch,
    preloads,
  }) : await puppeteer.launch(engine === 'firefox' ? {
    browser: 'firefox',
    executablePath: browsers.firefox,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    // Firefox asks before a page reads the clipboard; the pass reads it back
    // as the user would by pasting.
    extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
  } : {
    executablePath: browsers.chromium,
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

// A browser context (its own storage), whose downloads go into a folder of
// its own.
const downloadFolders = new WeakMap();
async function newContext() {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  downloadFolders.set(context, downloads);
  return context;
}

// A page of its own, in a context of its own unless given one, and every page
// error and console error kept.
async function openVandrel({ context, beforeLoad, at = origin } = {}) {
  context ??= await newContext();
  if (engine === 'chromium') {
    await context.overridePermissions(at, ['clipboard-read', 'clipboard-write',
                                           'clipboard-sanitized-write']);
  }
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  const downloads = downloadFolders.get(context);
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
    await beforeLoad(page);
  await page.goto(`${at}/`);
  await waitForWindow(page, titles.editor);
  return { context, page, downloads, faults, questions };
}

// Waits until the browser has finished the download of name, and gives it.
// While a download is on its way Chromium writes it as NAME.crdownload, and
// Firefox as NAME.part beside an empty NAME.
const partial = entry => entry.endsWith('.crdownload') || entry.endsWith('.part');
async function downloaded(downloads, name) {
  const file = path.join(downloads, name);
  await waitFor(() => fs.existsSync(file) && fs.readdirSync(downloads).every(entry => !partial(entry)),
                `the download ${name} (in the folder: ${fs.readdirSync(downloads).join(', ')})`);
  return fs.readFileSync(file);
}

const storedFile = (page, file) => page.evaluate(
  target => { try { return Array.from(window.vandrel.FS.readFile(target)); } catch { return null; } },
  file);

// What the files panel lists, as its text.
const listed = page => page.$$eval('#stored li span', names => names.map(name => name.textContent));

// Waits until the files panel lists exactly these names: the stored files
// are read in once the program has started.
const waitForListed = (page, names, what = 'the panel') =>
  waitFor(async () => JSON.stringify(await listed(page)) === JSON.stringify(names),
          `${what} to list ${names.join(', ') || 'nothing'}`);

// The clipboard's text, and the clipboard given other text, as another
// program would: WebKitGTK's is the X server's clipboard, read with xclip (a
// page there reads it only on the user's paste).
const clipboard = page => (engine === 'webkit' ? browser.clipboard()
  : page.evaluate(() => navigator.clipboard.readText()));
const setClipboard = (page, text) => (engine === 'webkit' ? browser.setClipboard(text)
  : page.evaluate(words => navigator.clipboard.writeText(words), text));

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

// Opens both about windows, then asks to quit twice, answering the question
// box (which carries the program's name, beside the editor's) with the key
// no, then with the key yes, and waits for the page to say Vandrel ended.
async function aboutWindowsThenQuit(page, { no, yes, beforeAnswer = async () => {} }) {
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
    await setClipboard(page, 'something else');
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
    await aboutWindowsThenQuit(page, { no: 'KeyN', yes: 'KeyY' });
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

// How the browser answers the page's request to keep its stored files, and
// what the files panel then says of them: only a grant changes the words,
// and no answer changes what is stored, listed or downloaded. A browser
// with no storage manager (WebKitGTK has none) cannot be asked at all.
const keepAnswers = [
  { answer: 'granted', says: 'keeps stored files until its site data is cleared', asked: 1 },
  { answer: 'refused', says: 'may remove stored files', asked: 1 },
  { answer: 'failing', says: 'may remove stored files', asked: 1 },
  { answer: 'no storage manager', says: 'may remove stored files', asked: 0 },
];
for (const { answer, says, asked } of keepAnswers) {
  test(`files that last: the browser is asked to keep them, and ${answer} changes nothing else`,
       asked ? needs('storageManager') : {}, async () => {
    const { context, page, downloads, faults } = await openVandrel({
      beforeLoad: page => page.evaluateOnNewDocument(how => {
        window.vandrelKeepAsked = 0;
        if (how === 'no storage manager') {
          Object.defineProperty(Navigator.prototype, 'storage', { get: () => undefined, configurable: true });
          return;
        }
        StorageManager.prototype.persisted = () => Promise.resolve(false);
        StorageManager.prototype.persist = () => {
          window.vandrelKeepAsked += 1;
          return how === 'failing' ? Promise.reject(new DOMException('not now', 'InvalidStateError'))
                                   : Promise.resolve(how === 'granted');
        };
      }, answer),
    });
    const keeping = () => page.$eval('#keeping', element => element.textContent);
    assert.match(await keeping(), /may remove stored files.*Each file you save is also downloaded\./s);
    assert.equal(await page.evaluate(() => window.vandrelKeepAsked), 0, 'asked before anything was stored');
    await drawCells(page, [1, 64]);
    await click(page, editorButtons.update);
    await commandByKeys(page, ['Control', 'KeyS'], titles.save);
    await typePath(page, titles.save, dialogPlaces.savePath, `${home}/kept.83B`);
    await clickIn(page, titles.save, dialogPlaces.saveOk);
    await waitForWindowGone(page, titles.save);
    await waitForListed(page, ['kept.83B']);
    assert.equal((await downloaded(downloads, 'kept.83B')).length, 120);
    await waitFor(async () => (await keeping()).includes(says), `the panel to say it ${says}`);
    assert.match(await keeping(), /Each file you save is also downloaded\./);
    assert.equal(await page.evaluate(() => window.vandrelKeepAsked), asked);
    assert.deepEqual(faults, []);
    await context.close();
  });
}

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

  // The file is as the full storage holds it, the first save, now and at
  // the next visit.
  assert.deepEqual(Buffer.from(await storedFile(page, `${home}/full.83B`)), kept);
  await page.reload();
  await waitForWindow(page, titles.editor);
  await waitForListed(page, ['full.83B']);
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

// The site open twice in one browser (two tabs, or the installed app beside
// a tab), both copies sharing the browser's storage.

const spriteA = ['11111111', '10000001', '10000001', '10000001',
                 '10000001', '10000001', '10000001', '11111111'];
const spriteB = ['00011000', '00011000', '00011000', '11111111',
                 '11111111', '00011000', '00011000', '00011000'];
const spriteFile = rows => Buffer.from(rows.map(row => `.db %${row}\r\n`).join(''), 'latin1');

// Every record of the browser's store of the home folder, read as another
// page of the site would: path to bytes, folders to null.
const storeRecords = page => page.evaluate(home => new Promise((resolve, reject) => {
  const opening = indexedDB.open(home);
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const database = opening.result;
    const reading = database.transaction('FILE_DATA', 'readonly');
    const files = reading.objectStore('FILE_DATA');
    const paths = files.getAllKeys();
    const records = files.getAll();
    reading.oncomplete = () => {
      database.close();
      resolve(Object.fromEntries(paths.result.map((path, i) => [
        path, records.result[i].contents ? Array.from(records.result[i].contents) : null])));
    };
    reading.onerror = () => reject(reading.error);
  };
}), home);

// Holds the page's first read of the store until release(page): the program
// starts meanwhile. Given to openVandrel as beforeLoad.
const holdFirstRead = page => page.evaluateOnNewDocument(() => {
  let release;
  const held = new Promise(resolve => { release = resolve; });
  window.vandrelReleaseStore = release;
  const getAll = IDBObjectStore.prototype.getAll;
  IDBObjectStore.prototype.getAll = function (...args) {
    IDBObjectStore.prototype.getAll = getAll;
    const request = getAll.apply(this, args);
    let handler = null;
    request.addEventListener('success', event => held.then(() => handler?.call(request, event)));
    Object.defineProperty(request, 'onsuccess', { get: () => handler, set: value => { handler = value; } });
    return request;
  };
});
const release = page => page.evaluate(() => window.vandrelReleaseStore());

// Draws rows on a clear grid, renders them, and opens the Save window with
// the name typed, ready for its OK.
async function readyToSave(page, rows, name) {
  await page.bringToFront();
  await newSpriteByKeys(page);
  await drawCells(page, cellsOfRows(rows));
  await click(page, editorButtons.update);
  await commandByKeys(page, ['Control', 'KeyS'], titles.save);
  await typePath(page, titles.save, dialogPlaces.savePath, `${home}/${name}`);
}

async function pressSaveOk(page) {
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindowGone(page, titles.save);
}

async function saveSprite(page, rows, name) {
  await readyToSave(page, rows, name);
  await pressSaveOk(page);
}

// Loads the stored file of that name by typing its path, and waits for the
// grid to show rows.
async function loadShows(page, name, rows) {
  await page.bringToFront();
  await commandByKeys(page, ['Control', 'KeyO'], titles.load);
  await typePath(page, titles.load, dialogPlaces.loadPath, `${home}/${name}`);
  await clickIn(page, titles.load, dialogPlaces.loadOk);
  await waitForWindowGone(page, titles.load);
  await waitForGrid(page, cellsOfRows(rows));
}

async function deleteInPanel(page, name) {
  await page.click(`#stored button[aria-label="Delete ${name}"]`);
  let said = '';
  await waitFor(async () => (said = await page.$eval('#files-status', element => element.textContent))
                            === `Deleted ${name}.`,
                `the panel to say ${name} is deleted`).catch(error => {
    error.message += ` (it says "${said}")`;
    throw error;
  });
}

// Each case acts through two open copies, first and second, and gives what
// must then be stored: each name with the sprites it may hold (two, where
// either copy may have been last). Every case then requires that the store
// holds exactly those files, each one sprite whole; that both copies list
// them and load them; and that the next visit finds them all.
const twoCopies = [
  {
    name: 'each saves a file of its own',
    act: async (first, second) => {
      await saveSprite(first.page, spriteA, 'first.83B');
      await saveSprite(second.page, spriteB, 'second.83B');
      return { 'first.83B': [spriteA], 'second.83B': [spriteB] };
    },
  },
  {
    name: 'one deletes a file through the panel while the other saves another',
    act: async (first, second) => {
      await saveSprite(first.page, spriteA, 'gone.83B');
      await waitFor(async () => (await listed(second.page)).includes('gone.83B'),
                    'the second copy to list gone.83B');
      await readyToSave(second.page, spriteB, 'kept.83B');
      // The panel asks before it deletes, and a browser asks only in the
      // tab in front.
      await first.page.bringToFront();
      await Promise.all([deleteInPanel(first.page, 'gone.83B'), pressSaveOk(second.page)]);
      return { 'kept.83B': [spriteB] };
    },
  },
  {
    name: 'one stores a file while the keyboard is on a Delete button of the other\'s panel',
    act: async (first, second) => {
      await saveSprite(first.page, spriteA, 'kept.83B');
      await waitFor(async () => (await listed(second.page)).includes('kept.83B'),
                    'the second copy to list kept.83B');
      await second.page.$eval('#stored button[aria-label="Delete kept.83B"]', element => {
        element.focus();
        window.vandrelFocused = element;
      });
      assert.match(await bringIn(first.page, writeScratch('other.83B', spriteFile(spriteB))),
                   /Brought in other\.83B/);
      await waitFor(async () => (await listed(second.page)).includes('other.83B'),
                    'the second copy to list other.83B');
      // The panel follows the store without taking the button from under
      // the keyboard.
      assert.equal(await second.page.evaluate(() => (document.activeElement === window.vandrelFocused
        && document.activeElement.isConnected ? document.activeElement.getAttribute('aria-label')
        : `${document.activeElement?.tagName} ${document.activeElement?.getAttribute('aria-label')}`)),
                   'Delete kept.83B');
      return { 'kept.83B': [spriteA], 'other.83B': [spriteB] };
    },
  },
  {
    name: 'both save the same name at once',
    act: async (first, second) => {
      await readyToSave(first.page, spriteA, 'same.83B');
      await readyToSave(second.page, spriteB, 'same.83B');
      await Promise.all([pressSaveOk(first.page), pressSaveOk(second.page)]);
      return { 'same.83B': [spriteA, spriteB] };
    },
  },
  {
    name: 'one brings a file in while the other exports',
    act: async (first, second) => {
      await second.page.bringToFront();
      await commandByKeys(second.page, ['Control', 'KeyE'], titles.export);
      await typePath(second.page, titles.export, dialogPlaces.exportPath, `${home}/demo.asm`);
      await Promise.all([
        bringIn(first.page, writeScratch('brought.83B', spriteFile(spriteA))),
        (async () => {
          await clickIn(second.page, titles.export, dialogPlaces.exportOk);
          await waitForWindowGone(second.page, titles.export);
        })(),
      ]);
      return { 'brought.83B': [spriteA], 'demo.asm': [await downloaded(second.downloads, 'demo.asm')] };
    },
  },
  {
    name: 'one stores a file while the other is still starting',
    holdSecond: true,
    act: async (first, second) => {
      assert.match(await bringIn(first.page, writeScratch('early.83B', spriteFile(spriteB))),
                   /Brought in early\.83B/);
      await release(second.page);
      return { 'early.83B': [spriteB] };
    },
  },
];

test('the site open twice: neither copy loses what the other stored, and each lists it', async t => {
  for (const copies of twoCopies) {
    await t.test(copies.name, async () => {
      const context = await newContext();
      const first = await openVandrel({ context });
      const second = await openVandrel({ context, beforeLoad: copies.holdSecond ? holdFirstRead : undefined });
      const expected = await copies.act(first, second);
      const names = Object.keys(expected).sort();
      const bytesOf = kept => (Array.isArray(kept[0]) ? kept.map(spriteFile) : kept);

      // The store holds each file whole, as one of the copies wrote it.
      const records = await storeRecords(first.page);
      assert.deepEqual(Object.keys(records).filter(path => records[path]).sort(),
                       names.map(name => `${home}/${name}`));
      const stored = {};
      for (const name of names) {
        stored[name] = Buffer.from(records[`${home}/${name}`]);
        assert.ok(bytesOf(expected[name]).some(bytes => bytes.equals(stored[name])),
                  `${name} holds ${stored[name].toString('latin1')}`);
      }
      // Each copy lists them all, holds them as stored, and loads each
      // sprite from them.
      for (const copy of [first, second]) {
        await waitForListed(copy.page, names);
        for (const name of names)
          assert.deepEqual(Buffer.from(await storedFile(copy.page, `${home}/${name}`)), stored[name]);
        for (const name of names.filter(name => name.endsWith('.83B')))
          await loadShows(copy.page, name, stored[name].toString('latin1').match(/[01]{8}/g));
      }
      for (const copy of [first, second]) {
        assert.deepEqual(copy.faults, []);
        await copy.page.close();
      }
      // The next visit finds them all.
      const next = await openVandrel({ context });
      await waitForListed(next.page, names, 'the next visit');
      assert.deepEqual(next.faults, []);
      await context.close();
    });
  }
});

// What the site's earlier versions stored: emscripten's IDBFS kept the whole
// home folder in a database named by it, in FILE_DATA, a record a path (a
// folder's with its time and mode, a file's with its bytes too), with an
// index of the times.
const earlierStore = (page, files) => page.evaluate((home, files) => new Promise((resolve, reject) => {
  const opening = indexedDB.open(home, 21);
  opening.onupgradeneeded = () => {
    opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
  };
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const database = opening.result;
    const writing = database.transaction('FILE_DATA', 'readwrite');
    const store = writing.objectStore('FILE_DATA');
    const time = new Date(Date.UTC(2026, 5, 1, 12));
    store.put({ timestamp: time, mode: 0o40777 }, `${home}/sprites`);
    for (const [name, bytes] of Object.entries(files))
      store.put({ timestamp: time, mode: 0o100666, contents: new Uint8Array(bytes) }, `${home}/${name}`);
    writing.oncomplete = () => {
      database.close();
      resolve();
    };
    writing.onerror = () => reject(writing.error);
  };
}), home, files);

// A browser context whose store holds files (relative path: bytes) as the
// earlier versions wrote them, the folders too, before the site is opened.
async function contextStoring(files) {
  const context = await newContext();
  const before = await context.newPage();
  await before.goto(`${origin}/LICENSE.txt`);
  await earlierStore(before, files);
  await before.close();
  return context;
}

test('what the site stored in its earlier layout is read, nothing lost, and a Load opened meanwhile waits for it', async () => {
  const context = await contextStoring({ 'old.83B': [...spriteFile(spriteA)],
                                         'sprites/nested.83B': [...spriteFile(spriteB)] });

  // The editor comes while the first read of the store is held; the Load
  // window asked for meanwhile comes only once the files are there, and lists
  // the stored file first.
  const { page, faults } = await openVandrel({ context, beforeLoad: holdFirstRead });
  await click(page, editorButtons.load);
  await waitFor(() => page.evaluate(() => window.vandrel.vandrelFiles.waiting() > 0),
                'the Load window to wait for the stored files');
  assert.deepEqual((await shownWindows(page)).map(shown => shown.title), [titles.editor]);
  await release(page);
  await clickIn(page, titles.load, dialogPlaces.loadFirstFile);
  await clickIn(page, titles.load, dialogPlaces.loadOk);
  await waitForWindowGone(page, titles.load);
  await waitForGrid(page, cellsOfRows(spriteA));

  await waitForListed(page, ['old.83B', 'sprites/nested.83B']);
  await loadShows(page, 'sprites/nested.83B', spriteB);
  await saveSprite(page, spriteB, 'new.83B');
  assert.deepEqual(await storeRecords(page), {
    [`${home}/new.83B`]: [...spriteFile(spriteB)],
    [`${home}/old.83B`]: [...spriteFile(spriteA)],
    [`${home}/sprites`]: null,
    [`${home}/sprites/nested.83B`]: [...spriteFile(spriteB)],
  });
  assert.deepEqual(faults, []);
  await context.close();
});

test('the large files come precompressed, each copy its file whole, and the browser takes the brotli one', needs('responses'), async () => {
  const copies = { br: zlib.brotliDecompressSync, gz: zlib.gunzipSync };
  const large = ['vandrel.wasm', 'vandrel.js', 'qtloader.js'];
  for (const name of large) {
    const plain = fs.readFileSync(path.join(site, name));
    for (const [suffix, expand] of Object.entries(copies))
      assert.ok(expand(fs.readFileSync(path.join(site, `${name}.${suffix}`))).equals(plain), `${name}.${suffix}`);
  }
  const encodings = {};
  const { context, faults } = await openVandrel({
    beforeLoad: page => page.on('response', response => {
      const name = new URL(response.url()).pathname.slice(1);
      if (large.includes(name))
        encodings[name] = `${response.headers()['content-encoding']} ${response.headers()['content-type']}`;
    }),
  });
  assert.deepEqual(encodings, {
    'vandrel.wasm': 'br application/wasm',
    'vandrel.js': 'br text/javascript',
    'qtloader.js': 'br text/javascript',
  });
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
    // The server is gone; where the driver can, the network is taken away
    // as well.
    if (can('offline'))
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

// Presses the node of that role and name, as a screen reader's user does.
const pressNamed = async (page, role, name) =>
  pressNode(await accessibleNode(page, named(role, name), `the ${role} "${name}"`));
// The Error box's own OK: the window it blocks (the export dialog has an OK
// too) is out of the reader's reach while it is up.
const pressErrorOk = page => pressNamed(page, 'button', 'OK');

const pathFieldNode = page => accessibleNode(page, named('textbox', 'Path'), 'the path field');

// Puts a dialog away as its user would: the export has no Cancel, so it goes
// through its frame.
async function putAway(page, title) {
  if (title === titles.export)
    await closeByFrame(page, title);
  else
    await pressNamed(page, 'button', 'Cancel');
  await waitForWindowGone(page, title);
}

// Clears the grid (File > New, by its keys), then loads the stored file of
// that name through the tree: chosen in the Load dialog's Files list, where a
// reader finds it by that very name, as the files panel lists it too.
async function clearThenLoadThroughTree(page, name) {
  await newSpriteByKeys(page);
  await pressNamed(page, 'button', 'Load 83B File');
  await waitForWindow(page, titles.load);
  await accessibleNode(page, node => node.role === 'StaticText' && node.name === name,
                       `the file "${name}" in the files panel`);
  await chooseInList(page, 'Files', name);
  await accessibleNode(page, node => named('textbox', 'Path')(node) && node.value === `${home}/${name}`,
                       `the path field holding the chosen file's path`);
  await pressNamed(page, 'button', 'Ok');
  await waitForWindowGone(page, titles.load);
}

// Presses the entry called name in the list named list, as a reader does, and
// waits until it reads as selected or its list has gone (a folder opened).
async function chooseInList(page, list, name) {
  await pressNode(await listEntry(page, list, name));
  await waitFor(async () => {
    const entries = await listEntries(page, list);
    return !entries?.some(entry => entry.name === name) || entries.find(entry => entry.name === name).selected;
  }, `"${name}" in the list "${list}" to read as chosen`);
}

// How many elements the page holds, its windows' shadow tree too; and how
// many of them are a reader's elements inside windows that are not shown.
const elementCounts = page => page.evaluate(() => {
  const root = document.querySelector('#qt-shadow-container').shadowRoot;
  const hidden = [...root.querySelectorAll('.qt-window')]
    .filter(window => window.offsetParent === null && getComputedStyle(window).display === 'none');
  const left = hidden.flatMap(window => [...window.querySelectorAll('.qt-window-a11y-container *')]
    .map(element => `${window.querySelector('.window-name')?.innerText}: ${element.outerHTML.slice(0, 120)}`));
  return {
    page: document.querySelectorAll('*').length + root.querySelectorAll('*').length,
    inHidden: left.length,
    left,
  };
});

// A screen reader's user, with Qt's layer for readers turned on before the
// first step: everything is found, read and pressed through the page's
// accessibility tree; only commands that have keys are given by keys.
test('screen readers: the road through the accessibility tree, the layer on from the start', readsTheTree, async t => {
  const { context, page, downloads, faults } = await openVandrel();
  const cells = cellsOfRows(smileyRows);
  const shownLines = binaryBoxValue(smileyRows);
  await enableScreenReader(page);
  const press = (role, name) => pressNamed(page, role, name);
  const pathField = () => pathFieldNode(page);

  await step(t, page, 'the 64 cells are check boxes named by row and column, and a press toggles one', async () => {
    const boxes = await waitFor(async () => {
      const found = (await accessibleNodes(page)).filter(node => node.role === 'checkbox');
      return found.length === 64 ? found : null;
    }, '64 check boxes');
    assert.deepEqual(boxes.map(node => node.name).sort(), [...cellNames].sort());
    assert.ok(boxes.every(node => !node.checked), 'a cell of the clear grid reads as set');
    for (const k of cells)
      await press('checkbox', cellName(k));
    await waitForGrid(page, cells);
    const checked = await waitFor(async () => {
      const set = (await accessibleNodes(page))
        .filter(node => node.role === 'checkbox' && node.checked === true).map(node => node.name);
      return set.length === cells.length ? set : null;
    }, `${cells.length} cells read as set`);
    assert.ok(checked.includes('Row 1, column 3') && !checked.includes('Row 1, column 1'));
  });

  await step(t, page, 'Update, and the Binary Box reads the sprite; Copy puts it on the clipboard', async () => {
    await press('button', 'Update Binary Box');
    await accessibleNode(page, node => node.name === 'Binary Box' && node.value === shownLines,
                         'the Binary Box holding the sprite');
    await press('button', 'Copy Binary Box to Clipboard');
    await waitFor(async () => (await clipboard(page)) === binaryBoxText(smileyRows),
                  'the Binary Box\'s text on the clipboard');
  });

  await step(t, page, 'save through the tree: the download arrives with the 120 bytes', async () => {
    await press('button', 'Save Binary Box as...');
    await waitForWindow(page, titles.save);
    // The path field's label reads as text, not as a field of its own.
    await accessibleNode(page, node => node.role === 'StaticText' && node.name === 'Path:',
                         'the label "Path:" as text');
    assert.deepEqual((await accessibleNodes(page))
      .filter(node => node.role === 'textbox' && [node.name, node.value].includes('Path:')), []);

    // A path in no folder: the Error box blocks the Save window, whose
    // elements leave the reader's reach until the box is answered; its
    // Cancel, pressed from the page all the same, does nothing.
    await setNodeValue(await pathField(), `${home}/no folder/reader.83B`);
    await press('button', 'Ok');
    await waitForWindow(page, titles.error);
    await accessibleNode(page, named('button', 'OK'), 'the Error box\'s OK');
    assert.deepEqual((await accessibleNodes(page))
      .filter(node => ['Ok', 'Cancel', 'Path'].includes(node.name))
      .map(node => `${node.role} "${node.name}"`), []);
    assert.ok(await page.evaluate(title => {
      const root = document.querySelector('#qt-shadow-container').shadowRoot;
      const window = [...root.querySelectorAll('.qt-window')]
        .find(candidate => candidate.querySelector('.window-name')?.innerText === title);
      const cancel = [...window.querySelectorAll('.qt-window-a11y-container button')]
        .find(button => button.textContent === 'Cancel');
      cancel?.click();
      return Boolean(cancel);
    }, titles.save), 'the Save window\'s Cancel is in the page');
    await pressErrorOk(page);
    await waitForWindowGone(page, titles.error);
    await waitForWindow(page, titles.save);
    await setNodeValue(await pathField(), `${home}/reader.83B`);
    await press('button', 'Ok');
    await waitForWindowGone(page, titles.save);
    assert.deepEqual(await downloaded(downloads, 'reader.83B'), smileyFile);
  });

  await step(t, page, 'load through the tree: the file chosen in the Files list loads back, and the cells read so', async () => {
    await clearThenLoadThroughTree(page, 'reader.83B');
    await waitForGrid(page, cells);
    await waitForCheckedCells(page, cells, 'the loaded sprite');
  });

  await step(t, page, 'New and Fill: the cells read as the grid shows them', async () => {
    await newSpriteByKeys(page);
    await waitForCheckedCells(page, [], 'a clear grid');
    const all = Array.from({ length: 64 }, (_, k) => k + 1);
    await commandByKeys(page, ['Control', 'KeyF'], async () => {
      await waitForGrid(page, all);
      return true;
    }, 'a full grid');
    await waitForCheckedCells(page, all, 'a full grid');
    await clearThenLoadThroughTree(page, 'reader.83B');
    await waitForCheckedCells(page, cells, 'the sprite loaded again');
  });

  await step(t, page, 'an invalid file: the Error box is read, and answered through the tree', async () => {
    assert.match(await bringIn(page, writeScratch('short.83B', smileyFile.subarray(0, 119))),
                 /Brought in short\.83B/);
    await press('button', 'Load 83B File');
    await waitForWindow(page, titles.load);
    await setNodeValue(await pathField(), `${home}/short.83B`);
    await press('button', 'Ok');
    await waitForWindow(page, titles.error);
    await accessibleNode(page, node => node.role === 'StaticText'
                                       && node.name.includes('That is an invalid 83b file'),
                         'the Error box\'s text');
    await pressErrorOk(page);
    await waitForWindowGone(page, titles.error);
    await waitForWindowGone(page, titles.load);
    await waitForGrid(page, cells);
  });

  await step(t, page, 'export through the tree: the download assembles and runs on both calculators', async () => {
    await commandByKeys(page, ['Control', 'KeyE'], titles.export);
    await accessibleNode(page, node => node.name === 'Sprite to export' && node.value === shownLines,
                         'the sprite to export');
    await setNodeValue(await pathField(), `${home}/reader.asm`);
    await press('button', 'OK');
    await waitForWindowGone(page, titles.export);
    const source = await downloaded(downloads, 'reader.asm');
    execFileSync(democheck, [writeScratch('reader.asm', source), ...smileyRows], { stdio: 'inherit' });
  });

  await step(t, page, 'both about windows, then Quit: Escape answers No, Enter answers Yes', async () => {
    await aboutWindowsThenQuit(page, {
      no: 'Escape', yes: 'Enter',
      beforeAnswer: () => accessibleNode(
        page, node => (node.value || node.name || '').includes('Are you sure'), 'the question'),
    });
  });

  assert.deepEqual(faults, []);
  await context.close();
});

// A reader's user chooses files and folders in the dialogs' lists, with no
// typing: the entries are in the tree inside their lists, follow the lists,
// and choose as the mouse does. A window put away leaves nothing of itself in
// the page, so the page does not grow from one opening to the next.
test('screen readers: files, folders, file types and drives chosen in the dialogs\' lists, and closed windows leave nothing behind', readsTheTree, async t => {
  const context = await contextStoring({ 'top.83B': [...spriteFile(spriteA)],
                                         'demo.asm': [...Buffer.from('; exported\r\n')],
                                         'sprites/nested.83B': [...spriteFile(spriteB)] });
  const { page, downloads, faults } = await openVandrel({ context });
  await enableScreenReader(page);
  const press = (role, name) => pressNamed(page, role, name);
  const pathIs = (value, what) => accessibleNode(
    page, node => named('textbox', 'Path')(node) && node.value === value, `the path field holding ${what}`);
  const names = async list => (await listEntries(page, list))?.map(entry => entry.name);

  await step(t, page, 'Load: the stored file is an entry of the Files list, which follows what is brought in and the type chosen, and it is chosen and loaded there', async () => {
    await press('button', 'Load 83B File');
    await waitForWindow(page, titles.load);
    const entry = await listEntry(page, 'Files', 'top.83B');
    assert.equal(entry.selected ?? false, false);
    assert.deepEqual(await names('Files'), ['top.83B']);

    // A file brought in through the page while Load is up is listed at once.
    assert.match(await bringIn(page, writeScratch('brought.83B', spriteFile(smileyRows))),
                 /Brought in brought\.83B/);
    const listsFiles = (wanted, what) => waitFor(
      async () => JSON.stringify(await names('Files')) === JSON.stringify(wanted), `the Files list to hold ${what}`);
    await listsFiles(['brought.83B', 'top.83B'], 'the sprite brought in');

    // The file type chosen in its box, through the box's own list.
    const choose = async (box, choice) => {
      await press('combobox', box);
      await chooseInList(page, box, choice);
      await waitFor(async () => (await listEntries(page, box)) === null, `the list of ${box} to close`);
      await accessibleNode(page, node => named('combobox', box)(node) && node.value === choice,
                           `the box ${box} reading ${choice}`);
    };
    await choose('File type', 'All Files');
    await listsFiles(['brought.83B', 'demo.asm', 'top.83B'], 'every file');
    await choose('File type', '*.83B Files');
    await listsFiles(['brought.83B', 'top.83B'], 'the sprites again');
    // The drive list's entries are read and chosen the same way.
    const drive = (await accessibleNode(page, named('combobox', 'Drive'), 'the drive box')).value;
    assert.ok(drive, 'the drive box reads no drive');
    await choose('Drive', drive);

    await chooseInList(page, 'Files', 'top.83B');
    await pathIs(`${home}/top.83B`, 'the chosen file\'s path');
    await press('button', 'Ok');
    await waitForWindowGone(page, titles.load);
    await waitForGrid(page, cellsOfRows(spriteA));
    await waitForCheckedCells(page, cellsOfRows(spriteA), 'the loaded sprite');
  });

  await step(t, page, 'Load: a folder entered in the Folder list, and the Files list follows it', async () => {
    await press('button', 'Load 83B File');
    await waitForWindow(page, titles.load);
    assert.ok((await names('Folder')).includes('sprites'));
    await chooseInList(page, 'Folder', 'sprites');
    await waitFor(async () => JSON.stringify(await names('Files')) === '["nested.83B"]',
                  'the Files list to hold the folder\'s one file');
    await waitFor(async () => (await names('Folder'))?.at(-1) === 'sprites',
                  'the Folder list to end at the open folder');
    await chooseInList(page, 'Files', 'nested.83B');
    await pathIs(`${home}/sprites/nested.83B`, 'the nested file\'s path');
    await press('button', 'Ok');
    await waitForWindowGone(page, titles.load);
    await waitForCheckedCells(page, cellsOfRows(spriteB), 'the nested sprite');
  });

  await step(t, page, 'Save: a folder entered in the Folder list, and the sprite saved into it', async () => {
    await press('button', 'Save Binary Box as...');
    await waitForWindow(page, titles.save);
    await pathIs(`${home}/filename.83B`, 'the home folder\'s default name');
    await chooseInList(page, 'Folder', 'sprites');
    await pathIs(`${home}/sprites/filename.83B`, 'the default name in the folder entered');
    await press('button', 'Ok');
    await waitForWindowGone(page, titles.save);
    assert.deepEqual(await downloaded(downloads, 'filename.83B'), spriteFile(spriteB));
    assert.deepEqual(await storedFile(page, `${home}/sprites/filename.83B`), [...spriteFile(spriteB)]);
  });

  await step(t, page, 'each window put away leaves nothing in the page, and opened again finds nothing stale', async () => {
    const openAndPutAway = async () => {
      for (const [keysFor, title] of [[['Control', 'KeyO'], titles.load], [['Control', 'KeyS'], titles.save],
                                      [['Control', 'KeyE'], titles.export]]) {
        await commandByKeys(page, keysFor, title);
        await accessibleNode(page, named('listbox', 'Folder'), `the folder list of ${title}`);
        const folders = await names('Folder');
        assert.equal(new Set(folders).size, folders.length, `${title}: a folder listed twice: ${folders}`);
        await putAway(page, title);
        await waitForWindowGone(page, title);
      }
      let left = [];
      await waitFor(async () => (left = (await elementCounts(page)).left).length === 0,
                    'no reader\'s element left in a window put away', 20000)
        .catch(error => { throw new Error(`${error.message}; left: ${left.join(' | ')}`); });
      return (await elementCounts(page)).page;
    };
    const first = await openAndPutAway();
    const second = await openAndPutAway();
    assert.equal(second, first, 'the page grew from one round of the dialogs to the next');
    assert.equal(await listEntries(page, 'Files'), null, 'the Files list of Load, put away, is still in the tree');
  });

  assert.deepEqual(faults, []);
  await context.close();
});

// What looks like markup in a file's name or a typed path is the user's text:
// it is listed, loaded and shown by that text, and nothing of it becomes part
// of the page. Each would run or insert something if it were taken as markup.
const markupNames = [
  '<img src=x onerror="window.vandrelRan=1">.83B',
  '<svg onload=window.vandrelRan=2>.83B',
  '&lt;b&gt;escaped&lt;-b&gt;.83B',
];
// Each path with the dialog it is typed into, the editor's button that opens
// it (the export has none: its keys do) and the dialog's OK.
const markupPaths = [
  ['Save', titles.save, 'Save Binary Box as...', 'Ok',
   `${home}/<img src=x onerror="window.vandrelRan=3">/a.83B`],
  ['Load', titles.load, 'Load 83B File', 'Ok', `${home}/<svg onload=window.vandrelRan=4>.83B`],
  ['Export', titles.export, null, 'OK', `${home}/<img src=x onerror="window.vandrelRan=5">/a.asm`],
];
// Whether any of them ran, and every element in the page, its windows' shadow
// tree too, that carries an inline event handler: the page itself has none.
const inserted = page => page.evaluate(() => {
  const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
  const found = [...document.querySelectorAll('*'), ...(root?.querySelectorAll('*') ?? [])]
    .filter(element => [...element.attributes].some(attribute => attribute.name.startsWith('on')));
  return { ran: window.vandrelRan ?? null, elements: found.map(element => element.outerHTML) };
});

test('screen readers: names and paths that look like markup stay text', readsTheTree, async t => {
  const { context, page, faults } = await openVandrel();
  await enableScreenReader(page);
  const press = (role, name) => pressNamed(page, role, name);
  const pathField = () => pathFieldNode(page);
  const nothing = { ran: null, elements: [] };

  for (const name of markupNames) {
    await step(t, page, `the file ${name} is listed in the panel and loaded by its name`, async () => {
      assert.match(await bringIn(page, writeScratch(name, smileyFile)), /Brought in/);
      await clearThenLoadThroughTree(page, name);
      await waitForGrid(page, cellsOfRows(smileyRows));
      assert.deepEqual(await inserted(page), nothing);
    });
  }

  for (const [command, title, opener, ok, typed] of markupPaths) {
    await step(t, page, `${command}: the path ${typed} is shown as typed in the Error box`, async () => {
      if (opener)
        await press('button', opener);
      else
        await commandByKeys(page, ['Control', 'KeyE'], title);
      await waitForWindow(page, title);
      await setNodeValue(await pathField(), typed);
      await press('button', ok);
      await waitForWindow(page, titles.error);
      await accessibleNode(page, node => node.role === 'StaticText' && node.name.includes(typed),
                           'the Error box\'s text naming the path as typed');
      assert.deepEqual(await inserted(page), nothing);
      await pressErrorOk(page);
      await waitForWindowGone(page, titles.error);
      // The dialog stays up for another try; then it is put away.
      await waitForWindow(page, title);
      await putAway(page, title);
      await waitForWindow(page, titles.editor);
    });
  }

  assert.deepEqual(faults, []);
  await context.close();
});

// Where the keyboard starts in each window, as the design orders it and the
// desktop has it: the editor at Update Binary Box (Space presses it); Load at
// its drive list, Save at its folder list and the export at its OK, from each
// of which the Tab presses given reach the path field. A screen reader's user
// moves by these keys, so the layer is on.
const firstFocus = [
  ['Load', ['Control', 'KeyO'], titles.load, 2],
  ['Save', ['Control', 'KeyS'], titles.save, 4],
  ['Export', ['Control', 'KeyE'], titles.export, 3],
];

test('keys: each window\'s keyboard focus starts where the design puts it', readsTheTree, async t => {
  const { context, page, faults } = await openVandrel();
  await enableScreenReader(page);
  await step(t, page, 'the editor: Space presses Update Binary Box', async () => {
    await keysTo(page, titles.editor, 'Space');
    await accessibleNode(page, node => node.name === 'Binary Box'
                                       && node.value === binaryBoxValue(Array(8).fill('00000000')),
                         'the Binary Box of the clear grid');
  });
  for (const [name, command, title, tabs] of firstFocus) {
    await step(t, page, `${name}: ${tabs} Tab presses reach the path field`, async () => {
      await commandByKeys(page, command, title);
      for (let press = 0; press < tabs; ++press)
        await keys(page, 'Tab');
      await keys(page, 'Control', 'KeyA');
      await page.keyboard.type(`${home}/typed-${name}`);
      await accessibleNode(page, node => node.name === 'Path' && node.value === `${home}/typed-${name}`,
                           'the typed path in the path field');
      await putAway(page, title);
    });
  }
  assert.deepEqual(faults, []);
  await context.close();
});

// What WebKit itself computes, through WebDriver's computed role and label,
// for the elements that Qt's layer for screen readers puts in the page: the
// reader's road where the engine's accessibility tree is out of a test's
// reach. Each element of a window's layer that is drawn and has a role
// other than generic, with its name.
async function computedNodes(page, title) {
  const elements = await page.elements(wanted => {
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    const window = [...(root?.querySelectorAll('.qt-window') ?? [])]
      .filter(candidate => getComputedStyle(candidate).display !== 'none')
      .find(candidate => candidate.querySelector('.window-name')?.innerText === wanted);
    // What is not drawn is not in the tree (WebKit computes nothing for it):
    // a window's own element, for one.
    return window ? [...window.querySelectorAll('.qt-window-a11y-container *')]
      .filter(element => element.checkVisibility()) : [];
  }, title);
  const nodes = [];
  for (const element of elements) {
    const role = await element.computedRole();
    if (role && role !== 'generic')
      nodes.push({ role, name: await element.computedLabel(), element });
  }
  return nodes;
}

const computedNode = (page, title, role, name) =>
  waitFor(async () => (await computedNodes(page, title)).find(node => node.role === role && node.name === name),
          `the ${role} "${name}" in "${title}" as WebKit computes it`);
const pressComputed = async (page, title, role, name) =>
  pressElement((await computedNode(page, title, role, name)).element);

test('screen readers: the roles and names WebKit computes for the cells, the Binary Box, the Save window and its Error box, and Load\'s list', needs('computed'), async t => {
  const { context, page, downloads, faults } = await openVandrel();
  const cells = cellsOfRows(smileyRows);
  await pressScreenReaderButton(page);

  await step(t, page, 'the 64 cells are check boxes named by row and column, each pressed one set', async () => {
    const boxes = await waitFor(async () => {
      const found = (await computedNodes(page, titles.editor)).filter(node => node.role === 'checkbox');
      return found.length === 64 ? found : null;
    }, '64 check boxes');
    assert.deepEqual(boxes.map(node => node.name).sort(), [...cellNames].sort());
    for (const k of cells)
      await pressComputed(page, titles.editor, 'checkbox', cellName(k));
    await waitForGrid(page, cells);
    const set = [];
    for (const node of boxes) {
      if (await node.element.evaluate(target => target.checked === true))
        set.push(node.name);
    }
    assert.deepEqual(set.sort(), cells.map(cellName).sort());
  });

  await step(t, page, 'Update, and the Binary Box, a text box by its name, holds the sprite', async () => {
    await pressComputed(page, titles.editor, 'button', 'Update Binary Box');
    const box = await computedNode(page, titles.editor, 'textbox', 'Binary Box');
    await waitFor(async () => (await box.element.evaluate(target => target.value)) === binaryBoxValue(smileyRows),
                  'the Binary Box to hold the sprite');
  });

  await step(t, page, 'the Save window\'s path field, its Error box blocking it, and the download', async () => {
    await pressComputed(page, titles.editor, 'button', 'Save Binary Box as...');
    const field = await computedNode(page, titles.save, 'textbox', 'Path');
    assert.deepEqual((await computedNodes(page, titles.save))
      .filter(node => node.role === 'textbox' && node.name === 'Path:'), []);
    const setPath = text => setElementValue(field.element, text);
    await setPath(`${home}/no folder/reader.83B`);
    await pressComputed(page, titles.save, 'button', 'Ok');
    await computedNode(page, titles.error, 'button', 'OK');
    // While the box is up, the Save window's elements are inert, out of a
    // reader's reach. WebDriver's computed role does not tell (WebKit still
    // gives the field its role), so the page is asked.
    assert.equal(await field.element.evaluate(target => target.closest('[inert]') !== null), true,
                 'the Save window\'s path field is inert while the Error box is up');
    await pressComputed(page, titles.error, 'button', 'OK');
    await waitForWindowGone(page, titles.error);
    await setPath(`${home}/reader.83B`);
    await pressComputed(page, titles.save, 'button', 'Ok');
    await waitForWindowGone(page, titles.save);
    assert.deepEqual(await downloaded(downloads, 'reader.83B'), smileyFile);
  });

  await step(t, page, 'Load: the file chosen in the Files list, an option in a list box, loads back', async () => {
    await newSpriteByKeys(page);
    await pressComputed(page, titles.editor, 'button', 'Load 83B File');
    await waitForWindow(page, titles.load);
    await pressComputed(page, titles.load, 'option', 'reader.83B');
    const field = await computedNode(page, titles.load, 'textbox', 'Path');
    await waitFor(async () => (await field.element.evaluate(target => target.value)) === `${home}/reader.83B`,
                  'the path field to hold the chosen file\'s path');
    await pressComputed(page, titles.load, 'button', 'Ok');
    await waitForWindowGone(page, titles.load);
    await waitForGrid(page, cells);
  });

  assert.deepEqual(faults, []);
  await context.close();
});
