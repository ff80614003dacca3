// WebKitGTK's adapter for the browser pass: WebKit's MiniBrowser, driven by
// WebKitWebDriver over classic W3C WebDriver, behind the few calls of
// puppeteer's Browser, BrowserContext and Page that the pass makes, so that
// one table of roads runs in every engine (./engines.mjs).
//
// Each browser context is a WebKitWebDriver of its own with its own home
// folder (its own storage and its own downloads), on a private X server that
// this adapter starts, so the clipboard is that server's, read back with
// xclip. Each page is a window of the context's session.
//
// A script run before the page's own (evaluateOnNewDocument), for which
// classic WebDriver has no command, is put into the page by the pass's
// server. What it has no command for otherwise is not made up here: the
// responses the page received and the network switched off each throw,
// naming what is missing, and the pass marks the steps that need them as
// other engines'. Page errors and console errors are gathered by hooks put
// into each page as soon as its document is there: one thrown before that
// is not seen.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// Puppeteer's key names as WebDriver's key values.
const keyValues = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D',
  Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Space: ' ', Backspace: '\uE003',
  Delete: '\uE017', Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};
function keyValue(name) {
  if (keyValues[name])
    return keyValues[name];
  const letter = name.match(/^Key([A-Z])$/);
  if (letter)
    return letter[1].toLowerCase();
  const digit = name.match(/^Digit([0-9])$/);
  if (digit)
    return digit[1];
  if ([...name].length === 1)
    return name;
  throw new Error(`no WebDriver key for "${name}"`);
}

async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

// A private X server: its display, once it is ready to take clients.
async function startDisplay() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const [number] = await once(child.stdio[3], 'data');
  return { child, display: `:${number.toString().trim()}` };
}

// The hooks that keep what the page reports as an error, until the adapter
// reads them with the next script it runs.
const faultHooks = `
  if (!window.vandrelFaultsSeen) {
    window.vandrelFaultsSeen = [];
    addEventListener('error', event =>
      vandrelFaultsSeen.push(['pageerror', event.message, event.error && event.error.stack]));
    addEventListener('unhandledrejection', event =>
      vandrelFaultsSeen.push(['pageerror', String(event.reason && event.reason.message || event.reason),
                              event.reason && event.reason.stack]));
    const error = console.error;
    console.error = (...parts) => {
      vandrelFaultsSeen.push(['console', parts.map(String).join(' ')]);
      error.apply(console, parts);
    };
  }`;

class WebDriverError extends Error {
  constructor(command, value) {
    super(`${value.error}: ${value.message || 'no message'} (${command})`);
    this.code = value.error;
  }
}

// Far longer than any command takes on a busy machine (a page load is the
// longest, seconds), and well inside CI's time.
const COMMAND_LIMIT = 120000;

class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
    this.current = null;
    this.turn = Promise.resolve();
  }

  // A page that never answers (WebKit's web process has been seen spinning
  // in the program's wasm as the page started, for good) holds a command for
  // ever: past the limit the command fails, saying so, and the pass goes on.
  async raw(method, where, body) {
    let response;
    try {
      response = await fetch(`${this.base}/session/${this.id}${where}`, {
        method,
        headers: { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(COMMAND_LIMIT),
      });
    } catch (error) {
      if (error.name === 'TimeoutError')
        throw new Error(`${method} ${where}: WebKit gave no answer in ${COMMAND_LIMIT / 1000} s `
          + '(its page busy for good)');
      throw error;
    }
    const answer = await response.json();
    if (!response.ok)
      throw new WebDriverError(`${method} ${where}`, answer.value);
    return answer.value;
  }

  // A command to one window: the session serves one window at a time, so
  // two pages' commands take turns, each switching to its window first.
  inWindow(handle, command) {
    const run = this.turn.then(async () => {
      if (handle && this.current !== handle) {
        await this.raw('POST', '/window', { handle });
        this.current = handle;
      }
      return command();
    });
    this.turn = run.catch(() => {});
    return run;
  }
}

class Mouse {
  constructor(page) { this.page = page; }

  async click(x, y) {
    await this.page.actions([{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ],
    }]);
  }
}

class Keyboard {
  constructor(page) { this.page = page; }

  keyActions(actions) {
    return this.page.actions([{ type: 'key', id: 'keyboard', actions }]);
  }

  down(name) { return this.keyActions([{ type: 'keyDown', value: keyValue(name) }]); }

  up(name) { return this.keyActions([{ type: 'keyUp', value: keyValue(name) }]); }

  press(name) {
    const value = keyValue(name);
    return this.keyActions([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  }

  type(text) {
    return this.keyActions([...text].flatMap(value => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
  }
}

class ElementHandle {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
  }

  get id() { return this.reference[elementKey]; }

  // A file input given files, as the user picks them in the browser's
  // chooser: WebDriver sends the paths as the element's keys.
  uploadFile(...files) {
    return this.page.command('POST', `/element/${this.id}/value`, { text: files.join('\n') });
  }

  computedRole() { return this.page.command('GET', `/element/${this.id}/computedrole`); }

  computedLabel() { return this.page.command('GET', `/element/${this.id}/computedlabel`); }

  evaluate(fn, ...args) { return this.page.evaluate(fn, this, ...args); }
}

// The arguments of a script as WebDriver carries them: an element handle as
// its reference, anything else as JSON.
const wireArgument = value => (value instanceof ElementHandle ? value.reference : value);

class Page {
  constructor(context, handle) {
    this.context = context;
    this.handle = handle;
    this.listeners = {};
    this.preloads = [];
    this.mouse = new Mouse(this);
    this.keyboard = new Keyboard(this);
  }

  on(event, listener) {
    (this.listeners[event] ??= []).push(listener);
    return this;
  }

  emit(event, value) {
    for (const listener of this.listeners[event] ?? [])
      listener(value);
  }

  // A command to this page's window. A question the page has put up (a
  // confirm, an alert) stops every command until it is answered: it is
  // handed to the page's dialog listeners, or dismissed with none, and the
  // command is then sent again. After a click that may put one up, it is
  // looked for before another window's command: WebKit switches to a window
  // only once its question is answered. After a click that puts one up
  // (asks), it is waited for: WebKit may answer the click before the page
  // has asked, and another window's command then fails while it is up.
  command(method, where, body, { thenAnswer = false, asks = false } = {}) {
    const session = this.context.session;
    return session.inWindow(this.handle, async () => {
      for (;;) {
        try {
          const value = await session.raw(method, where, body);
          if (asks)
            await this.answerQuestion({ waited: true });
          else if (thenAnswer)
            await this.answerQuestion();
          return value;
        } catch (error) {
          if (error.code !== 'unexpected alert open')
            throw error;
          await this.answerQuestion();
        }
      }
    });
  }

  // Answers the question the page has up, if any, or once it is up
  // (waited); runs in the page's turn.
  async answerQuestion({ waited = false } = {}) {
    const session = this.context.session;
    const start = Date.now();
    let message;
    for (;;) {
      try {
        message = await session.raw('GET', '/alert/text');
        break;
      } catch (error) {
        if (error.code !== 'no such alert')
          throw error;
        if (!waited)
          return;
        if (Date.now() - start > 60000)
          throw new Error('waited 60000 ms for the page\'s question after the click');
        await sleep(50);
      }
    }
    const answer = which => session.raw('POST', `/alert/${which}`, {});
    const dialog = { message: () => message, accept: () => answer('accept'), dismiss: () => answer('dismiss') };
    if (this.listeners.dialog?.length) {
      for (const listener of this.listeners.dialog)
        await listener(dialog);
    } else {
      await dialog.dismiss();
    }
  }

  actions(actions) {
    return this.command('POST', '/actions', { actions });
  }

  // Runs fn(...args) in the page and gives its result; with it come the
  // faults the page reported since the last script, each handed to the
  // page's listeners as puppeteer's events would be. A document the page
  // has put in place itself (its restart reloads it) gets the hooks at its
  // first script. A script that its document left, replaced meanwhile, has
  // no result: WebKit says only that it "could not parse" one. It is not
  // run again here, since it may have acted before the document went; the
  // error says so, as puppeteer's says the script's context was destroyed,
  // and a caller that only reads runs it again.
  async evaluate(fn, ...args) {
    const script = `
      ${faultHooks}
      const done = arguments[arguments.length - 1];
      const faults = () => (window.vandrelFaultsSeen || []).splice(0);
      try {
        Promise.resolve((${fn.toString()})(...Array.from(arguments).slice(0, -1)))
          .then(value => done({ value, faults: faults() }),
                error => done({ error: String(error && error.stack || error), faults: faults() }));
      } catch (error) {
        done({ error: String(error && error.stack || error), faults: faults() });
      }`;
    let answer;
    try {
      answer = await this.command('POST', '/execute/async', { script, args: args.map(wireArgument) });
    } catch (error) {
      if (/Could not parse script result/.test(error.message))
        error.message = `the page's document was replaced while a script ran, which may have acted: ${error.message}`;
      throw error;
    }
    this.report(answer.faults);
    if (answer.error !== undefined)
      throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }

  report(faults = []) {
    for (const [kind, text, stack] of faults) {
      if (kind === 'pageerror')
        this.emit('pageerror', { message: text, stack });
      else
        this.emit('console', { type: () => 'error', text: () => text });
    }
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element)
        throw new Error('no element matches ' + selector);
      return (${fn.toString()})(element, ...args);
    }`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) =>
      (${fn.toString()})([...document.querySelectorAll(selector)], ...args)`, selector, ...args);
  }

  async $(selector) {
    try {
      return new ElementHandle(this, await this.command('POST', '/element',
                                                        { using: 'css selector', value: selector }));
    } catch (error) {
      if (error.code === 'no such element')
        return null;
      throw error;
    }
  }

  // The elements that fn(...args) gives from the page, as handles.
  async elements(fn, ...args) {
    return (await this.evaluate(fn, ...args)).map(reference => new ElementHandle(this, reference));
  }

  // Clicks the element; with asks, the click puts up a question, which is
  // answered before any other command (puppeteer takes no such option).
  async click(selector, { asks = false } = {}) {
    const element = await this.$(selector);
    if (!element)
      throw new Error(`no element matches ${selector}`);
    await this.command('POST', `/element/${element.id}/click`, {}, { thenAnswer: true, asks });
  }

  async installHooks() {
    await this.command('POST', '/execute/sync', { script: faultHooks, args: [] });
  }

  async goto(url) {
    await this.loadWithPreloads(url, () => this.command('POST', '/url', { url }));
    await this.installHooks();
  }

  async reload() {
    await this.loadWithPreloads(await this.command('GET', '/url'), () => this.command('POST', '/refresh', {}));
    await this.installHooks();
  }

  async bringToFront() {
    await this.context.session.inWindow(this.handle, () => {});
  }

  // The viewport made width by height, through the window's size: the
  // window's frame and bars around it are measured, not guessed.
  async setViewport({ width, height }) {
    const [innerWidth, innerHeight, outerWidth, outerHeight] = await this.command('POST', '/execute/sync', {
      script: 'return [innerWidth, innerHeight, outerWidth, outerHeight]', args: [],
    });
    await this.command('POST', '/window/rect', {
      width: width + outerWidth - innerWidth, height: height + outerHeight - innerHeight,
    });
  }

  async screenshot({ path: file }) {
    fs.writeFileSync(file, Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
  }

  // A script for the page's next documents, before its own: WebDriver has
  // no such command, so the pass's server puts it into the page (serve.py,
  // VANDREL_TEST_PRELOADS) when a cookie asks for it, set only while this
  // page is loaded.
  evaluateOnNewDocument(fn, ...args) {
    if (!this.context.browser.options.preloads)
      throw new Error('WebDriver runs no script before the page\'s own, and no server puts one in');
    this.preloads.push(`(${fn.toString()})(...${JSON.stringify(args)});`);
  }

  async loadWithPreloads(url, load) {
    if (this.preloads.length === 0)
      return load();
    const folder = this.context.browser.options.preloads;
    const name = `page-${++this.context.browser.count}`;
    fs.mkdirSync(folder, { recursive: true });
    fs.writeFileSync(path.join(folder, `${name}.js`), this.preloads.join('\n'));
    // A cookie is set for the document's own site: the page goes there first.
    const at = new URL(url).origin;
    if (new URL(await this.command('GET', '/url')).origin !== at)
      await this.command('POST', '/url', { url: `${at}/LICENSE.txt` });
    await this.command('POST', '/cookie', { cookie: { name: 'vandrel-preload', value: name, path: '/' } });
    try {
      await load();
    } finally {
      await this.command('DELETE', '/cookie/vandrel-preload');
    }
  }

  setOfflineMode() {
    throw new Error('WebDriver cannot take the network away (setOfflineMode)');
  }

  // The page's window closed; the last one is emptied instead and kept for
  // the next page, as closing a session's last window ends the session, and
  // with it the context's storage.
  async close() {
    const session = this.context.session;
    this.context.pages = this.context.pages.filter(page => page !== this);
    if (this.context.pages.length === 0 && !this.context.spare) {
      await session.inWindow(this.handle, () => session.raw('POST', '/url', { url: 'about:blank' }));
      this.context.spare = this.handle;
      return;
    }
    await session.inWindow(this.handle, () => session.raw('DELETE', '/window'));
    session.current = null;
  }
}

class BrowserContext {
  constructor(browser, folder, downloads) {
    this.browser = browser;
    this.folder = folder;
    this.downloads = downloads;
    this.pages = [];
    this.session = null;
    this.driver = null;
    this.spare = null;
  }

  async start() {
    const port = await freePort();
    const home = path.join(this.folder, 'home');
    fs.mkdirSync(this.folder, { recursive: true });
    fs.mkdirSync(path.join(home, '.config'), { recursive: true });
    // The browser's downloads go into the context's folder, as the desktop
    // names its download folder.
    fs.writeFileSync(path.join(home, '.config', 'user-dirs.dirs'),
                     `XDG_DOWNLOAD_DIR="${this.downloads}"\n`);
    // What the driver and the browser say (the sound card the private
    // display has not, among it) goes into the context's folder.
    const said = fs.openSync(path.join(this.folder, 'webkit.log'), 'a');
    this.driver = spawn(this.browser.options.driver, [`--port=${port}`], {
      stdio: ['ignore', said, said],
      env: {
        ...process.env,
        DISPLAY: this.browser.display,
        HOME: home,
        XDG_CONFIG_HOME: path.join(home, '.config'),
        XDG_DATA_HOME: path.join(home, '.local', 'share'),
        XDG_CACHE_HOME: path.join(home, '.cache'),
        XDG_DOWNLOAD_DIR: this.downloads,
        // No accessibility bus to reach on the private display.
        NO_AT_BRIDGE: '1',
      },
    });
    const base = `http://127.0.0.1:${port}`;
    let created;
    for (let attempt = 0; !created; ++attempt) {
      try {
        const response = await fetch(`${base}/session`, {
          method: 'POST',
          headers: { 'content-type': 'application/json' },
          body: JSON.stringify({ capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: this.browser.options.binary, args: ['--automation'] },
            unhandledPromptBehavior: 'ignore',
          } } }),
        });
        created = (await response.json()).value;
        if (!response.ok)
          throw new Error(`WebKitWebDriver made no session: ${created.message}`);
      } catch (error) {
        if (!String(error.cause?.code ?? '').startsWith('ECONNREFUSED') || attempt > 600)
          throw error;
        await sleep(50);
      }
    }
    this.session = new Session(base, created.sessionId);
    // The session comes with a window of its own: the first page takes it.
    this.spare = await this.session.raw('GET', '/window');
  }

  async newPage() {
    if (!this.session)
      await this.start();
    let handle = this.spare;
    this.spare = null;
    if (!handle) {
      // A window of its own, not a tab, so that each page is drawn: a tab
      // behind another is not.
      ({ handle } = await this.session.inWindow(null, () =>
        this.session.raw('POST', '/window/new', { type: 'window' })));
    }
    const page = new Page(this, handle);
    this.pages.push(page);
    return page;
  }

  // Ends the session and its driver; a context closed already is left be.
  async close() {
    const { session, driver } = this;
    this.session = null;
    this.driver = null;
    if (session)
      await session.raw('DELETE', '').catch(() => {});
    if (driver && driver.exitCode === null && driver.signalCode === null) {
      const exited = once(driver, 'exit');
      driver.kill();
      await exited;
    }
  }
}

class Browser {
  constructor(options, display) {
    this.options = options;
    this.display = display.display;
    this.xserver = display.child;
    this.contexts = [];
    this.count = 0;
  }

  async createBrowserContext({ downloadBehavior }) {
    const folder = path.join(this.options.scratch, `webkit-${++this.count}`);
    const context = new BrowserContext(this, folder, downloadBehavior.downloadPath);
    this.contexts.push(context);
    return context;
  }

  // The text on the private display's clipboard, and the clipboard given
  // text as another program puts it there.
  clipboard() {
    return execFileSync('xclip', ['-selection', 'clipboard', '-o'],
                        { env: { ...process.env, DISPLAY: this.display }, encoding: 'latin1' });
  }

  setClipboard(text) {
    execFileSync('xclip', ['-selection', 'clipboard', '-i'],
                 { env: { ...process.env, DISPLAY: this.display }, input: text, stdio: ['pipe', 'ignore', 'ignore'] });
  }

  async close() {
    for (const context of this.contexts)
      await context.close();
    this.xserver.kill();
  }
}

// A browser of WebKit's MiniBrowser (binary) driven by WebKitWebDriver
// (driver), on a display of its own, its files under scratch.
// Whatever ends the pass, its X server and drivers end with it.
export async function launch(options) {
  const browser = new Browser(options, await startDisplay());
  process.on('exit', () => {
    for (const context of browser.contexts)
      context.driver?.kill();
    browser.xserver.kill();
  });
  return browser;
}
