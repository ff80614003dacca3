// The site open twice in one browser (two tabs, or the installed app beside
// a tab), both copies sharing the browser's storage.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { titles, dialogPlaces, waitFor, waitForWindowGone, clickIn, commandByKeys, typePath } from './page.mjs';
import { home, newContext, openVandrel, downloaded, writeScratch } from './harness.mjs';
import {
  storedFile, listed, waitForListed, bringIn, storeRecords, holdFirstRead, release, readyToSave, pressSaveOk,
  saveSprite, loadShows,
} from './stored.mjs';
import { spriteA, spriteB, spriteFile } from './sprites.mjs';

// Deletes a stored file through the panel, which asks first.
async function deleteInPanel(page, name) {
  await page.click(`#stored button[aria-label="Delete ${name}"]`, { asks: true });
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
