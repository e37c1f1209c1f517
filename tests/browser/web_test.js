// make web-test: serves the browser build from 127.0.0.1, opens it in
// Debian's Chromium without a screen (driven by playwright-core from
// platform/web's npm packages) and plays it as a player would: the title
// menu is on the canvas, a click lets the sound start, the menu ticks 40
// times a second, the title's demo starts after 30 s, Return starts a
// stage, Escape comes back to the menu. It fails on any error in the page's
// console. With a desktop title picture (a headless screenshot of the same
// moment) it also says how closely the page's title matches it; with the
// desktop's data folder, it checks that the page has every file of it.
//
//   node tests/browser/web_test.js BUILD_WEB [SHOTS_DIR] [DESKTOP_TITLE.bmp] [DESKTOP_DATA]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(process.argv[2] || 'build-web');
const shots = path.resolve(process.argv[3] || `${root}-shots`);
const desktopTitle = process.argv[4];
const desktopData = process.argv[5];
// The files of a data folder the game is given: what the desktop installs.
const LeftByBuildOrRun = new Set(['.assets-stamp', 'temp.$$$', 'debug.log']);
const { chromium } = require(path.join(__dirname, '..', '..', 'platform', 'web', 'node_modules', 'playwright-core'));

const Types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.gz': 'application/gzip', '.png': 'image/png', '.txt': 'text/plain',
};

function Serve() {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, wanted === '/' ? 'index.html' : wanted);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      console.log(`     (no ${wanted} to serve)`);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The canvas's pixels, RGBA, read in the page.
async function Pixels(page) {
  const data = await page.evaluate(() => {
    const c = window.nadirPage.canvas;
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  return Uint8Array.from(data);
}

function Count(pixels, x0, y0, x1, y1, test) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * 640 + x) * 4;
      if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
    }
  return n;
}
const Red = (r, g, b) => r > 180 && g < 80 && b < 80;
const White = (r, g, b) => r > 200 && g > 200 && b > 200;
const Lit = (r, g, b) => r + g + b > 60;

// The title menu: "1 Player Game" in red, the two other entries in white.
function MenuShown(pixels) {
  return Count(pixels, 400, 100, 600, 122, Red) > 40 && Count(pixels, 400, 130, 600, 152, White) > 40 &&
         Count(pixels, 400, 160, 600, 182, White) > 40;
}

// A stage: the playfield and the status panel drawn, the menu entries gone.
function StageShown(pixels) {
  return Count(pixels, 400, 100, 600, 122, Red) === 0 && Count(pixels, 500, 0, 640, 480, Lit) > 20000 &&
         Count(pixels, 0, 0, 500, 480, Lit) > 100000;
}

async function Until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A bitmap file of 8 bits a pixel as RGB rows, top first.
function ReadBitmap8(file) {
  const b = fs.readFileSync(file);
  const offBits = b.readUInt32LE(10), info = b.readUInt32LE(14);
  const width = b.readInt32LE(18), height = b.readInt32LE(22);
  const table = 14 + info, row = Math.ceil(width / 4) * 4;
  const rgb = new Uint8Array(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); ++y)
    for (let x = 0; x < width; ++x) {
      const index = b[offBits + (height > 0 ? Math.abs(height) - 1 - y : y) * row + x];
      for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = b[table + index * 4 + 2 - c];
    }
  return { width, height: Math.abs(height), rgb };
}

function Agreement(pixels, desktop, x0, y0, x1, y1) {
  let same = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = y * 640 + x;
      if (pixels[i * 4] === desktop.rgb[i * 3] && pixels[i * 4 + 1] === desktop.rgb[i * 3 + 1] &&
          pixels[i * 4 + 2] === desktop.rgb[i * 3 + 2]) ++same;
    }
  return same / ((x1 - x0) * (y1 - y0));
}

async function Main() {
  fs.mkdirSync(shots, { recursive: true });
  const server = await Serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],  // the sandbox needs what a container or root often lacks
  });
  const errors = [];
  let failed = false;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failed = true;
  };
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
      if (process.env.NADIR_WEB_TEST_VERBOSE) console.log(`page: ${m.text()}`);
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url);

    await Until('the title menu', async () => MenuShown(await Pixels(page)), 60);
    const title = await Pixels(page);
    check(true, 'the title menu is on the canvas: the red entry and the two white ones');
    check(await page.isVisible('#overlay'), '"Click to play" is shown before the first click');
    await page.screenshot({ path: path.join(shots, 'title.png') });
    if (desktopTitle) {
      const desktop = ReadBitmap8(desktopTitle);
      const whole = Agreement(title, desktop, 0, 0, 640, 480);
      const entries = Agreement(title, desktop, 395, 95, 600, 190);
      console.log(`     the title agrees with the desktop's in ${(whole * 100).toFixed(2)} % of the screen, ` +
                  `${(entries * 100).toFixed(2)} % of the menu entries`);
      check(whole > 0.995 && entries > 0.97, 'the title picture and its text match the desktop game closely');
    }

    const titleSince = Date.now();
    if (desktopData) {
      const desktop = fs.readdirSync(desktopData).filter((f) => !LeftByBuildOrRun.has(f)).sort();
      const web = (await page.evaluate(() => window.nadirPage.module.FS.readdir('/data'))).filter((f) => f !== '.' && f !== '..').sort();
      const missing = desktop.filter((f) => !web.includes(f)), extra = web.filter((f) => !desktop.includes(f));
      check(missing.length === 0 && extra.length === 0 && desktop.includes('DEMO1.REC'),
            `the page's data folder holds the desktop's ${desktop.length} files, DEMO1.REC among them` +
            `${missing.length ? `; missing ${missing.join(' ')}` : ''}${extra.length ? `; not the desktop's ${extra.join(' ')}` : ''}`);
    }

    await page.click('#overlay');
    await Until('the sound to start', () => page.evaluate(() => window.nadirPage.context.state === 'running'), 10);
    check(true, 'after the click the audio context runs');

    const rate = await page.evaluate(async () => {
      const first = window.nadirPage.flips(), start = performance.now();
      await new Promise((r) => setTimeout(r, 4000));
      return (window.nadirPage.flips() - first) * 1000 / (performance.now() - start);
    });
    console.log(`     the title menu ticks ${rate.toFixed(2)} times a second`);
    await Until('the synthesiser', () => page.evaluate(() => window.nadirPage.synthReady()), 30);
    const loudest = await page.evaluate(async () => {
      const a = window.nadirPage.analyser;
      const samples = new Float32Array(a.fftSize);
      let peak = 0;
      for (let i = 0; i < 40; ++i) {
        a.getFloatTimeDomainData(samples);
        for (const s of samples) peak = Math.max(peak, Math.abs(s));
        await new Promise((r) => setTimeout(r, 100));
      }
      return peak;
    });
    check(loudest > 0.01, `the title music is heard on the page's output (peak ${loudest.toFixed(3)})`);

    // Nothing pressed on the title since it came: its demo starts after 30 s.
    await Until('the demo', async () => StageShown(await Pixels(page)), 40 - (Date.now() - titleSince) / 1000);
    const demoAfter = (Date.now() - titleSince) / 1000;
    check(demoAfter > 28 && demoAfter < 36, `the title's demo plays ${demoAfter.toFixed(1)} s after the title came`);
    await page.screenshot({ path: path.join(shots, 'demo.png') });
    await page.keyboard.press('Enter');
    await Until('the title menu after the demo', async () => MenuShown(await Pixels(page)), 30);
    check(true, 'Return ends the demo on the title menu');

    await page.keyboard.down('Enter');
    await new Promise((r) => setTimeout(r, 150));
    await page.keyboard.up('Enter');
    await Until('the stage', async () => StageShown(await Pixels(page)), 30);
    check(true, 'Return starts a stage: the playfield and the status panel are drawn, the menu entries are gone');
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(shots, 'stage.png') });

    await page.keyboard.press('Escape');
    await Until('the title menu again', async () => MenuShown(await Pixels(page)), 30);
    check(true, 'Escape leaves the stage for the title menu');
    await page.screenshot({ path: path.join(shots, 'menu-again.png') });
  } catch (error) {
    check(false, String(error));
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, `no error in the page's console${errors.length ? `: ${errors.join(' | ')}` : ''}`);
  console.log(`Screenshots in ${shots}`);
  process.exit(failed ? 1 : 0);
}

Main();
