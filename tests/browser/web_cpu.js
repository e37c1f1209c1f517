// The processor the browser page takes: every process of Debian's Chromium
// together (browser, renderer, GPU, audio and utility processes), read from
// /proc over the same seconds, while a one-player stage plays (the player
// clicked, so the music plays too) and, in turn, while a blank page is open
// in the same browser. Rounds alternate the two, so that what the machine's
// other work does falls on both; the medians are printed:
//   browser_stage_cpu_cores X
//   browser_blank_cpu_cores X
// and each round on standard error. Run by make web-test after the test.
//
//   node tests/browser/web_cpu.js BUILD_WEB [SECONDS] [ROUNDS]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(process.argv[2] || 'build-web');
const seconds = Number(process.argv[3] || 10);
const rounds = Number(process.argv[4] || 3);
const { chromium } = require(path.join(__dirname, '..', '..', 'platform', 'web', 'node_modules', 'playwright-core'));

const Types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.gz': 'application/gzip',
  '.png': 'image/png',
};

function Serve() {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, wanted === '/' ? 'index.html' : wanted);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Processor seconds of every process descended from this one (the browser's).
const Tick = 100;  // USER_HZ, as Linux reports /proc/PID/stat times
function BrowserCpuSeconds(byType = null) {
  const parents = new Map(), times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / Tick);
  }
  let total = 0;
  for (const [pid, time] of times) {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) {
      if (p === process.pid) {
        total += time;
        if (byType) {
          let type = 'browser';
          try { type = (/--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [0, 'browser'])[1]; } catch {}
          if (/--utility-sub-type=([\w.]+)/.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))) type += ':' + /--utility-sub-type=([\w.]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))[1];
          byType.set(type, (byType.get(type) || 0) + time);
          if (process.env.NADIR_WEB_CPU_THREADS) {
            for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
              try {
                const t = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
                const f = t.slice(t.lastIndexOf(')') + 2).split(' ');
                const name = t.slice(t.indexOf('(') + 1, t.lastIndexOf(')'));
                const key = `${type}/${name}`;
                byType.set(key, (byType.get(key) || 0) + (Number(f[11]) + Number(f[12])) / Tick);
              } catch {}
            }
          }
        }
        break;
      }
    }
  }
  return total;
}

const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function Measure() {
  const before = new Map(), after = new Map();
  const cpu = BrowserCpuSeconds(before), start = Date.now();
  await Sleep(seconds * 1000);
  const used = BrowserCpuSeconds(after) - cpu, wall = (Date.now() - start) / 1000;
  if (process.env.NADIR_WEB_CPU_VERBOSE) {
    for (const [type, time] of after) {
      const share = (time - (before.get(type) || 0)) / wall;
      if (share >= 0.002) console.error(`    ${type}: ${share.toFixed(3)}`);
    }
  }
  return used / wall;
}

// Lit pixels of the screen, read back through the page.
const Lit = (page, x, y, w, h) => page.evaluate(([x, y, w, h]) => {
  const d = window.nadirPage.pixels(x, y, w, h);
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 60) ++n;
  return n;
}, [x, y, w, h]);

async function Until(what, test, limit) {
  const end = Date.now() + limit * 1000;
  while (!(await test())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await Sleep(100);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function Main() {
  const server = await Serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  const stage = [], blank = [];
  let failed = false;
  try {
    for (let round = 1; round <= rounds; ++round) {
      const blankContext = await browser.newContext({ viewport: { width: 1280, height: 960 } });
      const blankPage = await blankContext.newPage();
      await blankPage.goto('about:blank');
      await Sleep(2000);
      blank.push(await Measure());
      await blankContext.close();

      const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
      const page = await context.newPage();
      await page.goto(url);
      await Until('the title', () => page.evaluate(() => !!window.nadirPage && window.nadirPage.flips() > 0), 60);
      await page.click('#overlay');
      // How to Play stands over the title on a first visit: Escape leaves it.
      await Sleep(1000);
      await page.keyboard.press('Escape');
      await Sleep(1000);
      await page.keyboard.press('Enter');  // "1 Player Game"
      await Until('the stage', async () => await Lit(page, 500, 0, 140, 480) > 20000 && await Lit(page, 0, 0, 500, 480) > 100000, 30);
      await Sleep(2000);
      stage.push(await Measure());
      await context.close();
      console.error(`  round ${round}: stage ${stage[round - 1].toFixed(3)}, blank page ${blank[round - 1].toFixed(3)} cores`);
    }
  } catch (error) {
    console.error(`web_cpu: ${error}`);
    failed = true;
  } finally {
    await browser.close();
    server.close();
  }
  if (failed) process.exit(1);
  console.log(`browser_stage_cpu_cores ${median(stage).toFixed(3)}`);
  console.log(`browser_blank_cpu_cores ${median(blank).toFixed(3)}`);
}

Main();
