// The browsers the pass runs in, one entry each: the browser and how it is
// started, what its driver does not give the pass, where a download lies
// while it is on its way, and how the clipboard is read and given text as
// another program would. Chromium and Firefox are driven by puppeteer
// (the DevTools protocol and WebDriver BiDi), WebKitGTK by ./webkit.mjs,
// which serves the same calls over classic WebDriver.
//
// VANDREL_CHROMIUM, VANDREL_FIREFOX, VANDREL_MINIBROWSER and
// VANDREL_WEBKITDRIVER name other browsers and WebKit's driver.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as webkit from './webkit.mjs';

const project = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(project, 'tools', 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

// A page reads and writes the clipboard itself where its browser lets the
// pass grant it.
const pageClipboard = {
  read: page => page.evaluate(() => navigator.clipboard.readText()),
  write: (page, text) => page.evaluate(words => navigator.clipboard.writeText(words), text),
};

export const engines = {
  chromium: {
    binary: process.env.VANDREL_CHROMIUM || '/usr/bin/chromium',
    launch: ({ binary, scratch }) => puppeteer.launch({
      executablePath: binary,
      headless: true,
      userDataDir: path.join(scratch, 'profile'),
      args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check',
             '--disable-dev-shm-usage', '--window-size=1280,800'],
    }),
    // What a test needs that the driver does not give: the test is then
    // reported as skipped, with the reason.
    lacks: {
      computed: 'its driver computes no role and label of an element (classic WebDriver\'s); the tree is read instead',
    },
    // While a download is on its way it is written as NAME.crdownload.
    partialDownload: '.crdownload',
    grant: (context, origin) => context.overridePermissions(
      origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']),
    clipboard: pageClipboard,
  },
  firefox: {
    binary: process.env.VANDREL_FIREFOX || '/usr/bin/firefox-esr',
    launch: ({ binary, scratch }) => puppeteer.launch({
      browser: 'firefox',
      executablePath: binary,
      headless: true,
      userDataDir: path.join(scratch, 'profile'),
      // Firefox asks before a page reads the clipboard; the pass reads it
      // back as the user would by pasting.
      extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
    }),
    lacks: {
      computed: 'its driver computes no role and label of an element (classic WebDriver\'s)',
      tree: 'WebDriver BiDi gives no accessibility tree to read (the DevTools protocol\'s, Chromium only)',
    },
    // NAME.part, beside an empty NAME.
    partialDownload: '.part',
    grant: async () => {},
    clipboard: pageClipboard,
  },
  webkit: {
    binary: process.env.VANDREL_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    launch: ({ binary, scratch, preloads }) => webkit.launch({
      binary,
      driver: process.env.VANDREL_WEBKITDRIVER || '/usr/bin/WebKitWebDriver',
      scratch,
      preloads,
    }),
    lacks: {
      tree: 'WebDriver gives no accessibility tree to read (the DevTools protocol\'s, Chromium only)',
      responses: 'WebDriver does not show the responses the page received',
      storageManager: 'WebKitGTK has no navigator.storage, so there is no answer to give it',
      offline: 'WebDriver cannot take the network away',
    },
    // A download is written under its own name once it is whole.
    partialDownload: null,
    grant: async () => {},
    // The private X server's clipboard, read with xclip: a page there reads
    // it only on the user's paste.
    clipboard: {
      read: page => page.context.browser.clipboard(),
      write: (page, text) => page.context.browser.setClipboard(text),
    },
  },
};
