// A short random soak of clicks and keys, from a seed that a failure prints
// (VANDREL_WEB_SOAK_SEED runs it again, VANDREL_WEB_SOAK_SECONDS sets its
// length).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { titles, waitForWindow, click, keys } from './page.mjs';
import { openVandrel, reading } from './harness.mjs';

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
    // A click may have pressed the page's own Restart, which reloads it.
    const notice = await reading(() => page.$eval('#notice', element => (element.hidden ? '' : element.innerText)),
                                 'the page\'s notice');
    crashed = notice.startsWith('Vandrel stopped') ? notice : '';
    if (crashed)
      break;
    if (notice.includes('Vandrel has ended.')) {
      await page.click('#restart');
      await waitForWindow(page, titles.editor);
    }
  }
  assert.equal(crashed, '', `seed ${seed}: ${crashed}`);
  assert.deepEqual(faults, [], `seed ${seed}, after ${actions} actions`);
  assert.ok(actions > 20, `only ${actions} actions in ${seconds} s`);
  await context.close();
});
