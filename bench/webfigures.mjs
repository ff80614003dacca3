// The browser figures: Vandrel's site against a minimal Qt window built by
// the same toolchain (bench/minimalwindow.cpp), each served on localhost as
// a static host serves it (tests/web/serve.py, which sends a file's
// precompressed copy where the site holds one): the sites' sizes, plain and
// compressed (gzip), the bytes the browser received on a first visit, and
// the time from navigation to the first paint of the program's window in
// Debian's headless Chromium. Each round loads one, then the other (A B A B),
// in a fresh browser context (nothing cached), so a change in the machine's
// load falls on both alike; medians are compared. Figures, not gates.
//
//     node bench/webfigures.mjs VANDREL_SITE MINIMAL_SITE [ROUNDS]
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const project = path.resolve(here, '..');
const require = createRequire(path.join(project, 'tools', 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

const [vandrelSite, minimalSite] = process.argv.slice(2, 4).map(folder => path.resolve(folder));
const rounds = Number(process.argv[4] || 9);
if (!vandrelSite || !minimalSite) {
  console.error('usage: node bench/webfigures.mjs VANDREL_SITE MINIMAL_SITE [ROUNDS]');
  process.exit(2);
}

function siteSize(folder) {
  let plain = 0;
  let compressed = 0;
  const walk = current => {
    for (const entry of fs.readdirSync(current, { withFileTypes: true })) {
      const file = path.join(current, entry.name);
      if (entry.isDirectory()) {
        walk(file);
        continue;
      }
      // A precompressed copy stands for its file, counted once.
      if (/\.(br|gz)$/.test(entry.name) && fs.existsSync(file.replace(/\.(br|gz)$/, '')))
        continue;
      const bytes = fs.readFileSync(file);
      plain += bytes.length;
      compressed += zlib.gzipSync(bytes, { level: 9 }).length;
    }
  };
  walk(folder);
  return { plain, compressed };
}

async function serve(folder) {
  const server = spawn('python3', [path.join(project, 'tests', 'web', 'serve.py'), folder, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await once(server.stdout, 'data');
  return { server, url: line.toString().trim() };
}

// Milliseconds from navigation to the first frame in which a window of the
// program shows painted pixels on its canvas, and the bytes the browser
// received for the page until its network was idle after that.
async function firstVisit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  let received = 0;
  session.on('Network.loadingFinished', event => { received += event.encodedDataLength; });
  await session.send('Network.enable');
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
      for (const canvas of root?.querySelectorAll('.qt-window canvas') ?? []) {
        if (canvas.width === 0 || canvas.height === 0
            || getComputedStyle(canvas.closest('.qt-window')).display === 'none')
          continue;
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 3; i < pixels.length; i += 4 * 97) {
          if (pixels[i] !== 0) {
            window.vandrelFirstPaint = performance.now();
            return;
          }
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.vandrelFirstPaint !== undefined, { timeout: 120000 });
  const time = await page.evaluate(() => window.vandrelFirstPaint);
  await page.waitForNetworkIdle({ idleTime: 500 });
  await context.close();
  return { time, received };
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const vandrel = await serve(vandrelSite);
const minimal = await serve(minimalSite);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vandrel-webbench-'));
const browser = await puppeteer.launch({
  executablePath: process.env.VANDREL_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: scratch,
  args: ['--no-sandbox', '--no-first-run', '--disable-dev-shm-usage'],
});
const times = { vandrel: [], minimal: [] };
const received = { vandrel: [], minimal: [] };
const visit = async (which, url) => {
  const { time, received: bytes } = await firstVisit(browser, url);
  times[which].push(time);
  received[which].push(bytes);
};
try {
  for (let round = 0; round < rounds; ++round) {
    await visit('vandrel', vandrel.url);
    await visit('minimal', `${minimal.url}minimalwindow.html`);
  }
} finally {
  await browser.close();
  vandrel.server.kill();
  minimal.server.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
}

const sizes = { vandrel: siteSize(vandrelSite), minimal: siteSize(minimalSite) };
const mb = bytes => (bytes / 1e6).toFixed(2);
console.log(`Browser figures (headless Chromium; medians of ${rounds} interleaved rounds; MB of 1,000,000 bytes)`);
console.log(`  ${'figure'.padEnd(30)} ${'Vandrel'.padStart(10)} ${'minimal'.padStart(10)} ${'ratio'.padStart(7)} ${'aim'.padStart(6)}  met`);
const line = (name, mine, theirs, unit, aim) => {
  const ratio = mine / theirs;
  const met = aim === undefined ? '' : (ratio <= aim ? 'yes' : 'NO');
  console.log(`  ${name.padEnd(30)} ${(mine.toFixed(unit === 'ms' ? 0 : 2) + ' ' + unit).padStart(10)} `
              + `${(theirs.toFixed(unit === 'ms' ? 0 : 2) + ' ' + unit).padStart(10)} `
              + `${ratio.toFixed(2).padStart(7)} ${(aim === undefined ? '-' : `${aim}x`).padStart(6)}  ${met}`);
};
line('site, plain', Number(mb(sizes.vandrel.plain)), Number(mb(sizes.minimal.plain)), 'MB');
line('site, compressed (gzip -9)', Number(mb(sizes.vandrel.compressed)),
     Number(mb(sizes.minimal.compressed)), 'MB', 1.3);
line('first visit, bytes received', Number(mb(median(received.vandrel))),
     Number(mb(median(received.minimal))), 'MB');
line('navigation to first paint', median(times.vandrel), median(times.minimal), 'ms', 1.10);
const firstVisitAim = 4.0;
const firstVisitMb = median(received.vandrel) / 1e6;
console.log(`  first visit ${firstVisitMb.toFixed(2)} MB received, aim ${firstVisitAim.toFixed(1)} MB: `
            + `${firstVisitMb <= firstVisitAim ? 'met' : 'NOT met'}`);
