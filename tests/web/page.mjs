// What the browser pass knows of the program on its page and how it acts on
// it as a person does: real clicks at the designed places, real keys, and
// what the page shows read back from its pixels and its accessibility tree.
// The places are the ones tests/e2e/editorscreen.h gives for the desktop:
// the page's screen starts at its top left, as a desktop screen does.
import { setTimeout as sleep } from 'node:timers/promises';

export const titles = {
  editor: 'Vandrel',
  save: 'Save',
  load: 'Load',
  export: 'Export A Working ION Demo',
  author: 'About the Author',
  program: 'About the Program',
  error: 'Error',
};

// The editor's client area, below its menu bar, and its cells and buttons.
export const clientOrigin = { x: 106, y: 125 };
const cellRow = k => Math.floor((k - 1) / 8) + 1;
const cellColumn = k => ((k - 1) % 8) + 1;
// Cell k's name as a screen reader reads it, and all 64 names in the grid's
// order.
export const cellName = k => `Row ${cellRow(k)}, column ${cellColumn(k)}`;
export const cellNames = Array.from({ length: 64 }, (_, i) => cellName(i + 1));
export const cellCentre = k => ({
  x: clientOrigin.x + 48 + 24 * (cellColumn(k) - 1) + 11,
  y: clientOrigin.y + 64 + 24 * (cellRow(k) - 1) + 11,
});
const buttonCentre = top => ({ x: clientOrigin.x + 280 + 44, y: clientOrigin.y + top + 36 });
export const editorButtons = {
  update: buttonCentre(16),
  copy: buttonCentre(104),
  save: buttonCentre(192),
  load: buttonCentre(280),
};
// Places inside the dialogs, from the top left of their client area.
export const dialogPlaces = {
  savePath: { x: 56 + 100, y: 168 + 9 },
  saveOk: { x: 208 + 40, y: 48 + 16 },
  saveCancel: { x: 208 + 40, y: 104 + 16 },
  loadPath: { x: 56 + 100, y: 144 + 9 },
  loadFirstFile: { x: 128 + 40, y: 24 + 8 },
  loadOk: { x: 232 + 40, y: 48 + 16 },
  loadCancel: { x: 232 + 40, y: 104 + 16 },
  exportPath: { x: 160 + 100, y: 176 + 9 },
  exportOk: { x: 296 + 40, y: 128 + 16 },
};

// The cells whose digit is "1" in eight rows of eight digits.
export const cellsOfRows = rows => {
  const cells = [];
  for (let k = 1; k <= 64; ++k) {
    if (rows[cellRow(k) - 1][cellColumn(k) - 1] === '1')
      cells.push(k);
  }
  return cells;
};
export const binaryBoxText = rows => rows.map(row => `.db %${row}`).join('\r\n');
// The same text as a text field in the page holds it: a text area's value
// keeps its lines apart by LF alone.
export const binaryBoxValue = rows => binaryBoxText(rows).replaceAll('\r\n', '\n');

// Waits, polling, until check() gives a truthy value, and returns it; after
// limit milliseconds fails, saying what it waited for. No step waits a fixed
// time: each waits for what it needs.
export async function waitFor(check, what, limit = 60000) {
  const start = Date.now();
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value)
        return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() - start > limit)
      throw new Error(`waited ${limit} ms for ${what}${last ? ` (${last.message})` : ''}`);
    await sleep(50);
  }
}

// The program's windows as the page shows them: each title bar's text and
// the place of the window's client area.
// Qt keeps its windows in a shadow tree below the page's screen element.
export async function shownWindows(page) {
  return page.evaluate(() => [...(document.querySelector('#qt-shadow-container')?.shadowRoot
                                  ?.querySelectorAll('.qt-window') ?? [])]
    .filter(element => getComputedStyle(element).display !== 'none')
    .map(element => {
      const client = element.querySelector('.qt-window-canvas-container').getBoundingClientRect();
      const name = element.querySelector('.window-name');
      return {
        id: element.id,
        title: name ? name.innerText : '',
        client: { x: client.left, y: client.top, width: client.width, height: client.height },
        blocked: element.classList.contains('blocked'),
      };
    }));
}

export async function waitForWindow(page, title) {
  return waitFor(async () => (await shownWindows(page)).find(shown => shown.title === title),
                 `the window "${title}"`);
}

export async function waitForWindowGone(page, title) {
  return waitFor(async () => !(await shownWindows(page)).some(shown => shown.title === title),
                 `the window "${title}" to go`);
}

// The colour of the page's pixel at a point, as red, green, blue, read from
// the canvas that the program draws that window into.
export async function pixelAt(page, point) {
  return page.evaluate(({ x, y }) => {
    // The front-most shown window whose canvas covers the point.
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    const canvas = [...(root?.querySelectorAll('.qt-window') ?? [])]
      .filter(window => getComputedStyle(window).display !== 'none')
      .sort((a, b) => (Number(getComputedStyle(b).zIndex) || 0) - (Number(getComputedStyle(a).zIndex) || 0))
      .map(window => window.querySelector('canvas'))
      .find(candidate => {
        const rect = candidate?.getBoundingClientRect();
        return rect && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
      });
    if (!canvas)
      return null;
    const rect = canvas.getBoundingClientRect();
    const scale = canvas.width / rect.width;
    const data = canvas.getContext('2d')
      .getImageData(Math.floor((x - rect.left) * scale), Math.floor((y - rect.top) * scale), 1, 1).data;
    return [data[0], data[1], data[2]];
  }, point);
}

// The cells that the grid shows black, read from the page's pixels.
export async function shownCells(page) {
  const cells = [];
  for (let k = 1; k <= 64; ++k) {
    const colour = await pixelAt(page, cellCentre(k));
    if (!colour)
      throw new Error(`no canvas at cell ${k}`);
    const [red, green, blue] = colour;
    if (red === 0 && green === 0 && blue === 0)
      cells.push(k);
    else if (red !== 255 || green !== 255 || blue !== 255)
      throw new Error(`cell ${k} shows neither black nor white: ${colour}`);
  }
  return cells;
}

export async function waitForGrid(page, cells) {
  const wanted = [...cells].sort((a, b) => a - b).join(',');
  let seen = '';
  try {
    await waitFor(async () => (seen = (await shownCells(page)).join(',')) === wanted,
                  'the grid', 20000);
  } catch (error) {
    throw new Error(`the grid shows [${seen}], not [${wanted}]`, { cause: error });
  }
}

export async function click(page, point) {
  await page.mouse.click(point.x, point.y);
}

// A click inside a window's client area, at a place given from its top left.
export async function clickIn(page, title, place) {
  const shown = await waitForWindow(page, title);
  await click(page, { x: shown.client.x + place.x, y: shown.client.y + place.y });
}

// An empty stretch of the editor's menu bar, right of its last menu: a click
// there gives the editor the keyboard and does nothing else.
export const editorMenuBarGap = { x: clientOrigin.x + 300, y: clientOrigin.y - 12 };

// Gives a window the keyboard as a person does, by a click into it (the
// editor's menu bar gap), or on its title bar, then presses the keys there. A
// click on the title bar alone does not do for the editor: once a dialog's
// text field has had the keyboard, Qt's browser platform hands it back to a
// window only on a click inside it.
export async function keysTo(page, title, ...names) {
  if (title === titles.editor) {
    await waitForWindow(page, title);
    await click(page, editorMenuBarGap);
    await keys(page, ...names);
    return;
  }
  await waitFor(async () => {
    const bar = await page.evaluate(wanted => {
      const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
      const name = [...(root?.querySelectorAll('.qt-window') ?? [])]
        .filter(window => getComputedStyle(window).display !== 'none')
        .map(window => window.querySelector('.window-name'))
        .find(element => element && element.innerText === wanted);
      if (!name)
        return null;
      const rect = name.getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    }, title);
    if (bar)
      await click(page, bar);
    return bar;
  }, `the title bar of "${title}"`);
  await keys(page, ...names);
}

// A command by its keys in the editor, pressed again, as a person would,
// while the window it opens has not come (each press that went unanswered
// is logged). shown is the title of the window the command opens, or a
// check that tells when it has done its work.
export async function commandByKeys(page, names, shown, what = `the window "${shown}"`) {
  if (typeof shown === 'string') {
    const title = shown;
    shown = async () => (await shownWindows(page)).some(window => window.title === title);
  }
  for (let attempt = 1; ; ++attempt) {
    await keysTo(page, titles.editor, ...names);
    try {
      return await waitFor(shown, what, 5000);
    } catch (error) {
      if (attempt === 4)
        throw error;
      console.log(`# ${names.join('+')} showed no ${what}; pressed again`);
    }
  }
}

// A new sprite by the editor's keys (Ctrl+N), once the grid shows it clear.
export const newSpriteByKeys = page => commandByKeys(page, ['Control', 'KeyN'], async () => {
  await waitForGrid(page, []);
  return true;
}, 'a clear grid');

// Closes a window through the close button of its frame, as a person does.
export async function closeByFrame(page, title) {
  const button = await waitFor(() => page.evaluate(wanted => {
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    const window = [...(root?.querySelectorAll('.qt-window') ?? [])]
      .filter(candidate => getComputedStyle(candidate).display !== 'none')
      .find(candidate => candidate.querySelector('.window-name')?.innerText === wanted);
    const buttons = window ? [...window.querySelectorAll('.title-bar .image-button')]
      .filter(candidate => getComputedStyle(candidate).display !== 'none') : [];
    const close = buttons[buttons.length - 1];
    if (!close)
      return null;
    const rect = close.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  }, title), `the close button of "${title}"`);
  await click(page, button);
}

// Presses keys, the last with the others held, wherever the keyboard is.
export async function keys(page, ...names) {
  for (const name of names.slice(0, -1))
    await page.keyboard.down(name);
  await page.keyboard.press(names[names.length - 1]);
  for (const name of names.slice(0, -1).reverse())
    await page.keyboard.up(name);
}

// Puts text into a dialog's path field as a person does: a click into it,
// Ctrl+A, then the text typed.
export async function typePath(page, title, field, text) {
  await clickIn(page, title, field);
  await keys(page, 'Control', 'KeyA');
  await page.keyboard.type(text);
}

// Clicks each cell in turn, then waits until the grid shows the cells set
// (those clicked, unless said otherwise).
export async function drawCells(page, cells, set = cells) {
  for (const k of cells)
    await click(page, cellCentre(k));
  await waitForGrid(page, set);
}

// The accessibility tree as a screen reader meets it, depth first: each node
// with its role, name, value and checked state, and the element behind it.
export async function accessibleNodes(page) {
  const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
  const nodes = [];
  const walk = node => {
    if (!node)
      return;
    nodes.push(node);
    for (const child of node.children || [])
      walk(child);
  };
  walk(snapshot);
  return nodes;
}

// Waits for the first node that match() accepts, and gives it.
export async function accessibleNode(page, match, what) {
  return waitFor(async () => (await accessibleNodes(page)).find(match),
                 `${what} in the accessibility tree`);
}

export const named = (role, name) => node => node.role === role && node.name === name;

// The entries of the list named list as a reader finds them: inside that
// list, each with its name and selected state; null while there is no such
// list in the tree.
export async function listEntries(page, list) {
  const found = (await accessibleNodes(page)).find(named('listbox', list));
  return found ? (found.children ?? []).filter(node => node.role === 'option') : null;
}

// Waits for the entry called name in the list named list, and gives it.
export async function listEntry(page, list, name) {
  return waitFor(async () => (await listEntries(page, list))?.find(node => node.name === name),
                 `the entry "${name}" in the list "${list}"`);
}

// The names of the grid's cells that read as set, sorted as the grid's
// numbers go; null while the tree does not hold all 64.
export async function checkedCells(page) {
  const boxes = (await accessibleNodes(page)).filter(node => node.role === 'checkbox'
                                                     && /^Row \d, column \d$/.test(node.name));
  if (boxes.length !== 64)
    return null;
  return boxes.filter(node => node.checked === true).map(node => {
    const [, row, column] = node.name.match(/^Row (\d), column (\d)$/);
    return (Number(row) - 1) * 8 + Number(column);
  }).sort((a, b) => a - b);
}

// Waits until the cells that read as set in the tree are exactly cells.
export async function waitForCheckedCells(page, cells, what) {
  const wanted = JSON.stringify([...cells].sort((a, b) => a - b));
  await waitFor(async () => JSON.stringify(await checkedCells(page)) === wanted,
                `the tree to read ${what} (${cells.length} cells set)`);
}

// What a screen reader does on its user's command, to the element in the
// page that stands for a node: presses it (its default action, a click on
// that element, never a click at a place on the canvas), or sets a text
// field's value, as typing into it through the reader does.
async function elementOf(node) {
  const element = await node.elementHandle();
  if (!element)
    throw new Error(`no element behind the ${node.role} "${node.name}"`);
  return element;
}

export const pressElement = element => element.evaluate(target => target.click());

export const setElementValue = (element, text) => element.evaluate((target, value) => {
  target.value = value;
  target.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
}, text);

export async function pressNode(node) {
  await pressElement(await elementOf(node));
}

export async function setNodeValue(node, text) {
  await setElementValue(await elementOf(node), text);
}

// Turns on what Qt offers screen readers in the page (a button on each window
// that a screen reader's user presses once), and waits for the tree to name
// the editor's first button.
export async function enableScreenReader(page) {
  await pressScreenReaderButton(page);
  await accessibleNode(page, named('button', 'Update Binary Box'), 'the button "Update Binary Box"');
}

// Presses that button, once it is there.
export async function pressScreenReaderButton(page) {
  await waitFor(() => page.evaluate(() => {
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    const button = [...(root?.querySelectorAll('button') ?? [])]
      .find(element => element.innerText === 'Enable Screen Reader');
    if (!button)
      return false;
    button.click();
    return true;
  }), 'the screen reader button');
}
