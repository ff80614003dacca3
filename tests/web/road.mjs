// The editor's road, by mouse and keys, as a person uses the program: draw,
// copy, save, reload and load, a short file refused, export, both about
// windows and quit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import {
  titles, editorButtons, dialogPlaces, cellsOfRows, binaryBoxText, waitFor, shownWindows, waitForWindow,
  waitForWindowGone, waitForGrid, click, clickIn, keysTo, commandByKeys, typePath, drawCells, clientOrigin,
} from './page.mjs';
import {
  home, democheck, openVandrel, downloaded, clipboard, setClipboard, beeps, step, aboutWindowsThenQuit,
  writeScratch,
} from './harness.mjs';
import { bringIn } from './stored.mjs';
import { smileyRows, smileyFile } from './sprites.mjs';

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
