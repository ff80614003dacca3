// The browser's store of the program's files as the pass reads and fills
// it: the files panel, the store's records read and written as another page
// of the site would, and the program's own saves and loads by keys.
import {
  titles, editorButtons, dialogPlaces, cellsOfRows, waitFor, waitForWindow, waitForWindowGone, waitForGrid,
  click, clickIn, keysTo, commandByKeys, newSpriteByKeys, typePath, drawCells,
} from './page.mjs';
import { home, origin, newContext } from './harness.mjs';

// A stored file's bytes as the program's file system holds them, or null.
export const storedFile = (page, file) => page.evaluate(
  target => { try { return Array.from(window.vandrel.FS.readFile(target)); } catch { return null; } },
  file);

// What the files panel lists, as its text.
export const listed = page => page.$$eval('#stored li span', names => names.map(name => name.textContent));

// Waits until the files panel lists exactly these names: the stored files
// are read in once the program has started.
export const waitForListed = (page, names, what = 'the panel') =>
  waitFor(async () => JSON.stringify(await listed(page)) === JSON.stringify(names),
          `${what} to list ${names.join(', ') || 'nothing'}`);

// Brings files into the page's storage through the files panel's picker.
export async function bringIn(page, ...files) {
  const picker = await page.$('#picker');
  await picker.uploadFile(...files);
  await waitFor(() => page.$eval('#files-status', element => element.textContent.length > 0),
                'the files panel to answer');
  const said = await page.$eval('#files-status', element => element.textContent);
  await page.$eval('#files-status', element => { element.textContent = ''; });
  return said;
}

// Every record of the browser's store of the home folder, read as another
// page of the site would: path to bytes, folders to null.
export const storeRecords = page => page.evaluate(home => new Promise((resolve, reject) => {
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
export const holdFirstRead = page => page.evaluateOnNewDocument(() => {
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
export const release = page => page.evaluate(() => window.vandrelReleaseStore());

// Renders the grid as it is, and opens the Save window with the name typed,
// ready for its OK.
export async function openSaveWith(page, name) {
  await click(page, editorButtons.update);
  await commandByKeys(page, ['Control', 'KeyS'], titles.save);
  await typePath(page, titles.save, dialogPlaces.savePath, `${home}/${name}`);
}

// Draws rows on a clear grid, renders them, and opens the Save window with
// the name typed, ready for its OK.
export async function readyToSave(page, rows, name) {
  await page.bringToFront();
  await newSpriteByKeys(page);
  await drawCells(page, cellsOfRows(rows));
  await openSaveWith(page, name);
}

export async function pressSaveOk(page) {
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindowGone(page, titles.save);
}

export async function saveSprite(page, rows, name) {
  await readyToSave(page, rows, name);
  await pressSaveOk(page);
}

// Saves the grid as it is under name where the storage refuses it: the
// Error box is answered, the Save window is back, and it is cancelled.
export async function saveRefused(page, name) {
  await openSaveWith(page, name);
  await clickIn(page, titles.save, dialogPlaces.saveOk);
  await waitForWindow(page, titles.error);
  await keysTo(page, titles.error, 'Enter');
  await waitForWindowGone(page, titles.error);
  await waitForWindow(page, titles.save);
  await clickIn(page, titles.save, dialogPlaces.saveCancel);
}

// Loads the stored file of that name by typing its path, and waits for the
// grid to show rows.
export async function loadShows(page, name, rows) {
  await page.bringToFront();
  await commandByKeys(page, ['Control', 'KeyO'], titles.load);
  await typePath(page, titles.load, dialogPlaces.loadPath, `${home}/${name}`);
  await clickIn(page, titles.load, dialogPlaces.loadOk);
  await waitForWindowGone(page, titles.load);
  await waitForGrid(page, cellsOfRows(rows));
}

// What the site's earlier versions stored: emscripten's IDBFS kept the whole
// home folder in a database named by it, in FILE_DATA, a record a path (a
// folder's with its time and mode, a file's with its bytes too), with an
// index of the times.
export const earlierStore = (page, files) => page.evaluate((home, files) => new Promise((resolve, reject) => {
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
export async function contextStoring(files) {
  const context = await newContext();
  const before = await context.newPage();
  await before.goto(`${origin}/LICENSE.txt`);
  await earlierStore(before, files);
  await before.close();
  return context;
}
