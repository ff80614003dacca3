// A screen reader's user in the browser, with Qt's layer for readers on:
// everything found, read and pressed through the page's accessibility tree
// (Chromium's, through the DevTools protocol) or through the roles and
// names WebKit computes (classic WebDriver's); where each window's keyboard
// focus starts; and names that look like markup kept as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import {
  titles, cellsOfRows, binaryBoxText, binaryBoxValue, waitFor, waitForWindow, waitForWindowGone,
  waitForGrid, keys, keysTo, commandByKeys, newSpriteByKeys, closeByFrame, accessibleNodes, accessibleNode,
  named, pressNode, setNodeValue, enableScreenReader, pressScreenReaderButton, pressElement,
  setElementValue, cellName, cellNames, listEntries, listEntry, waitForCheckedCells,
} from './page.mjs';
import {
  home, democheck, needs, readsTheTree, openVandrel, downloaded, clipboard, step, aboutWindowsThenQuit,
  writeScratch,
} from './harness.mjs';
import { storedFile, bringIn, contextStoring } from './stored.mjs';
import { smileyRows, smileyFile, spriteA, spriteB, spriteFile } from './sprites.mjs';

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
