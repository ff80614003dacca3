// The files the program keeps in the browser: storage refused, full, kept or
// not, names that clash, what earlier versions of the site stored, and the
// site's own files, precompressed and kept for a visit with no network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {
  titles, editorButtons, dialogPlaces, cellsOfRows, waitFor, shownWindows, waitForWindow, waitForWindowGone,
  waitForGrid, click, clickIn, commandByKeys, typePath, drawCells,
} from './page.mjs';
import { home, site, needs, can, serveSite, openVandrel, downloaded, writeScratch } from './harness.mjs';
import {
  storedFile, waitForListed, bringIn, storeRecords, holdFirstRead, release, contextStoring, saveSprite,
  loadShows, openSaveWith, pressSaveOk, saveRefused,
} from './stored.mjs';
import { spriteA, spriteB, spriteFile, rowsOf } from './sprites.mjs';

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
  await saveRefused(page, 'private.83B');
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
  await openSaveWith(page, 'full.83B');
  await pressSaveOk(page);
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
  await saveRefused(page, 'full.83B');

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
  const first = spriteFile(rowsOf('11111111'));
  const second = spriteFile(rowsOf('00000001'));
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
