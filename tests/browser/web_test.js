// make web-test: serves the browser build from 127.0.0.1, opens it in
// Debian's Chromium without a screen (driven by playwright-core from
// platform/web's npm packages) and plays it as a player would:
// - a first visit over an emulated 25 Mbit/s link with 20 ms of latency:
//   the figures of the load (the title's time, what was transferred before
//   the first click) are printed and held to their limits; a click lets the
//   sound start and the music is heard, the menu ticks 40 times a second,
//   the title's demo starts after 30 s, Return starts a stage, Escape comes
//   back to the menu;
// - a game played to its end keeps its high score, and a setting is kept,
//   across a reload; a second visit loads nothing and plays offline;
// - on a touch screen, a tap chooses "1 Player Game" and the stick steers
//   the ship; "Quit Game" leaves a "Play again" button that plays again;
// - opened from the disk, with a file missing, or with the browser's storage
//   refused, the page says so on itself;
// - the screen is drawn through WebGL with "render = accelerated" (its
//   title held to the desktop's as well) and onto a 2D canvas without WebGL.
// It fails on any error in the page's console. With a desktop title picture
// (a headless screenshot of the same moment) it also says how closely the
// page's title matches it; with the desktop's data folder, it checks that
// the page has every file of it.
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

// requests: every path asked for is added; missing: paths answered 404.
function Serve(requests = [], missing = new Set()) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(wanted);
    const file = path.join(root, wanted === '/' ? 'index.html' : wanted);
    if (missing.has(wanted)) {
      response.writeHead(404).end();
      return;
    }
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

// The canvas's pixels, RGBA, read back in the page as the page draws them
// (through WebGL's palette lookup, or from the 2D canvas without WebGL), as
// base64: a long array of numbers would hold the page's thread, and the
// game's ticks, for long.
async function Pixels(page) {
  const data = await page.evaluate(() => {
    const d = window.nadirPage.pixels(0, 0, 640, 480);
    let text = '';
    for (let i = 0; i < d.length; i += 0x8000) text += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(data, 'base64'));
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

const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const TitleDrawnScript = () => {
  // In the page from its start: the time the title is first on the canvas
  // (its name across the top; on a first start How to Play is over it).
  const poll = () => {
    if (window.nadirPage && window.nadirPage.pixels) {
      const d = window.nadirPage.pixels(100, 20, 440, 45);
      let orange = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 80 && d[i + 1] < 230 && d[i + 2] < 100) ++orange;
      if (orange > 1500) { window.titleDrawnAt = performance.now(); return; }
    }
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
};
// The title's name across the top of the screen: the title menu, or How to
// Play over it.
function TitleShown(pixels) {
  return Count(pixels, 100, 20, 540, 65, (r, g, b) => r > 200 && g > 80 && g < 230 && b < 100) > 1500;
}
// The very first start shows How to Play over the title: Escape leaves it.
async function PastHowToPlay(page) {
  await Until('the title', async () => TitleShown(await Pixels(page)), 60);
  // (Escape on the title menu itself would end the game: one press at a time.)
  for (let i = 0; i < 3 && !MenuShown(await Pixels(page)); ++i) {
    await page.keyboard.press('Escape');
    await Until('the title menu', async () => MenuShown(await Pixels(page)), 5).catch(() => {});
  }
  await Until('the title menu', async () => MenuShown(await Pixels(page)), 30);
}

// The x of player one's ship, as the column its shots fly up (the fire held).
function ShotColumn(pixels) {
  const counts = new Array(500).fill(0);
  for (let y = 40; y < 340; ++y)
    for (let x = 0; x < 500; ++x) {
      const i = (y * 640 + x) * 4;
      if (pixels[i] > 150 && pixels[i + 1] > 200 && pixels[i + 2] > 220) ++counts[x];
    }
  let best = -1, most = 0;
  for (let x = 2; x < 498; ++x) {
    const n = counts[x - 2] + counts[x - 1] + counts[x] + counts[x + 1] + counts[x + 2];
    if (n > most) { most = n; best = x; }
  }
  return most > 30 ? best : -1;
}

async function Main() {
  fs.mkdirSync(shots, { recursive: true });
  const requests = [];
  const server = await Serve(requests);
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
  const Watch = (page) => {
    page.on('console', (m) => {
      if (m.type() === 'error' && !page.errorsExpected) errors.push(m.text());
      if (process.env.NADIR_WEB_TEST_VERBOSE) console.log(`page: ${m.text()}`);
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    return page;
  };
  const Press = async (page, key, ms = 150) => {
    await page.keyboard.down(key);
    await Sleep(ms);
    await page.keyboard.up(key);
  };
  try {
    // --- a first visit over an emulated link --------------------------------
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    await context.addInitScript(TitleDrawnScript);
    const page = Watch(await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const Mbit = 25, Latency = 20;
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: Latency, downloadThroughput: Mbit * 1e6 / 8, uploadThroughput: Mbit * 1e6 / 8,
    });
    let transferred = 0;
    let counting = true;
    cdp.on('Network.loadingFinished', (e) => { if (counting) transferred += e.encodedDataLength; });
    await page.goto(url);

    await Until('the title', async () => TitleShown(await Pixels(page)), 60);
    const titleAt = await page.evaluate(() => window.titleDrawnAt) / 1000;
    check(await page.isVisible('#overlay'), '"Click to play" is shown before the first click');
    // Before the first click the music loads too: what it transfers counts.
    await Until('the music loaded', () => page.evaluate(() => window.nadirPage.synthReady()), 60);
    await Sleep(500);
    counting = false;
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    console.log(`     first visit over ${Mbit} Mbit/s with ${Latency} ms latency: the title is drawn after ` +
                `${titleAt.toFixed(2)} s; ${(transferred / 1e6).toFixed(2)} MB transferred before the first click, ` +
                'the music\'s sound data with it');
    check(titleAt <= 1.5, `the title is drawn within 1.5 s of opening (${titleAt.toFixed(2)} s)`);
    check(transferred <= 3e6, `at most 3 MB is transferred before the first click (${(transferred / 1e6).toFixed(2)} MB)`);
    await page.click('#overlay');
    await Until('the sound to start', () => page.evaluate(() => window.nadirPage.context.state === 'running'), 10);
    check(true, 'after the click the audio context runs');
    await PastHowToPlay(page);
    console.log(`     the page draws with ${await page.evaluate(() => window.nadirPage.renderer())} (render = auto)`);
    const title = await Pixels(page);
    check(true, 'the title menu is on the canvas: the red entry and the white ones');
    await page.screenshot({ path: path.join(shots, 'title.png') });
    if (desktopTitle) {
      const desktop = ReadBitmap8(desktopTitle);
      const whole = Agreement(title, desktop, 0, 0, 640, 480);
      const entries = Agreement(title, desktop, 395, 95, 600, 190);
      console.log(`     the title agrees with the desktop's in ${(whole * 100).toFixed(2)} % of the screen, ` +
                  `${(entries * 100).toFixed(2)} % of the menu entries`);
      check(whole > 0.995 && entries > 0.97, 'the title picture and its text match the desktop game closely');
    }

    const titleSince = Date.now();  // the last key (Escape) was pressed just before
    await Until('the later stages\' data and music', () => page.evaluate(() => window.nadirPage.allLoaded), 30);
    if (desktopData) {
      const desktop = fs.readdirSync(desktopData).filter((f) => !LeftByBuildOrRun.has(f)).sort();
      const web = (await page.evaluate(() => window.nadirPage.module.FS.readdir('/data'))).filter((f) => f !== '.' && f !== '..').sort();
      const missing = desktop.filter((f) => !web.includes(f)), extra = web.filter((f) => !desktop.includes(f));
      check(missing.length === 0 && extra.length === 0 && desktop.includes('DEMO1.REC'),
            `the page's data folder holds the desktop's ${desktop.length} files, DEMO1.REC among them` +
            `${missing.length ? `; missing ${missing.join(' ')}` : ''}${extra.length ? `; not the desktop's ${extra.join(' ')}` : ''}`);
    }


    const rate = await page.evaluate(async () => {
      const first = window.nadirPage.flips(), start = performance.now();
      await new Promise((r) => setTimeout(r, 4000));
      return (window.nadirPage.flips() - first) * 1000 / (performance.now() - start);
    });
    check(rate >= 39.5 && rate <= 40.5, `the title menu ticks ${rate.toFixed(2)} times a second (39.5 to 40.5)`);
    const loudest = await page.evaluate(async () => {
      const a = window.nadirPage.analyser;
      const samples = new Float32Array(a.fftSize);
      let peak = 0;
      for (let i = 0; i < 40; ++i) {
        a.getFloatTimeDomainData(samples);
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
        await new Promise((r) => setTimeout(r, 100));
      }
      return peak;
    });
    check(loudest > 0.01, `the title music is heard on the page's output (peak ${loudest.toFixed(3)})`);

    // Nothing pressed on the title since it came: its demo starts after 30 s.
    await Until('the demo', async () => StageShown(await Pixels(page)), 40 - (Date.now() - titleSince) / 1000);
    const demoAfter = (Date.now() - titleSince) / 1000;
    check(demoAfter > 28 && demoAfter < 34, `the title's demo plays ${demoAfter.toFixed(1)} s after the title came`);
    await page.screenshot({ path: path.join(shots, 'demo.png') });
    await Press(page, 'Enter');
    await Until('the title menu after the demo', async () => MenuShown(await Pixels(page)), 30);
    check(true, 'Return ends the demo on the title menu');

    await Press(page, 'Enter');
    await Until('the stage', async () => StageShown(await Pixels(page)), 30);
    check(true, 'Return starts a stage: the playfield and the status panel are drawn, the menu entries are gone');
    await Sleep(1500);
    await page.screenshot({ path: path.join(shots, 'stage.png') });
    await page.keyboard.press('Escape');
    await Until('the title menu again', async () => MenuShown(await Pixels(page)), 30);
    check(true, 'Escape leaves the stage for the title menu');

    // --- kept across a reload ----------------------------------------------
    // A game played to its end with rapid fire held: its score is entered as
    // "BAA" and saved; a setting is changed in the settings file.
    await Press(page, 'Enter');
    await Until('the stage', async () => StageShown(await Pixels(page)), 30);
    await page.keyboard.down('Space');
    // The score screen's red "PLAYER 1, ENTER YOUR NAME" along its foot.
    await Until('the name to be asked', async () => Count(await Pixels(page), 0, 400, 640, 424, Red) > 800, 300);
    await page.keyboard.up('Space');
    await Sleep(500);
    await page.screenshot({ path: path.join(shots, 'scores.png') });
    await Press(page, 'ArrowUp');
    await Sleep(200);
    await Press(page, 'Enter');
    const Find = (name) => page.evaluate((wanted) => {
      const FS = window.nadirPage.module.FS;
      const walk = (dir) => {
        for (const entry of FS.readdir(dir)) {
          if (entry === '.' || entry === '..') continue;
          const full = `${dir}/${entry}`;
          if (FS.isDir(FS.stat(full).mode)) { const found = walk(full); if (found) return found; } else if (entry === wanted) return full;
        }
        return null;
      };
      return walk('/home/web_user');
    }, name);
    const Read = (file) => page.evaluate((f) => {
      const FS = window.nadirPage.module.FS;
      return FS.analyzePath(f).exists ? FS.readFile(f, { encoding: 'utf8' }) : '';
    }, file);
    let scoresFile = null;
    await Until('the high score saved', async () => (scoresFile = await Find('scores')) && /BAA/.test(await Read(scoresFile)), 30);
    const settingsFile = await Find('nadir-blaze.ini');
    check(settingsFile !== null, `the settings file is made in the player's folder (${settingsFile})`);
    await page.evaluate((f) => {
      const FS = window.nadirPage.module.FS;
      FS.writeFile(f, `${FS.readFile(f, { encoding: 'utf8' }).replace(/^\s*(scale|render)\s*=.*$/mg, '')}\nscale = fit\nrender = accelerated\n`);
    }, settingsFile);
    await Sleep(1500);  // written to the browser's storage meanwhile
    await page.setViewportSize({ width: 1000, height: 700 });
    await page.reload();
    await Until('the title menu after the reload', async () => MenuShown(await Pixels(page)), 60);
    const scoresAfter = await Read(scoresFile);
    check(/BAA/.test(scoresAfter), `the high score is kept across a reload (${scoresAfter.split('\n').find((l) => /BAA/.test(l))})`);
    const width = await page.evaluate(() => window.nadirPage.canvas.getBoundingClientRect().width);
    // A whole multiple would be 640 wide; the shape that fits is 933.
    check(Math.abs(width - 700 * 640 / 480) < 2,
          `the setting "scale = fit" is kept across a reload: the screen is ${width.toFixed(0)} pixels wide in a 1000 x 700 window`);
    // "render = accelerated" draws through WebGL even where it is drawn by
    // the processor, as here without a graphics card: the palette lookup in
    // the shader gives the same picture as the desktop's.
    check(await page.evaluate(() => window.nadirPage.renderer()) === 'webgl',
          'the setting "render = accelerated" draws the screen through WebGL');
    if (desktopTitle) {
      const drawn = await Pixels(page), desktop = ReadBitmap8(desktopTitle);
      const whole = Agreement(drawn, desktop, 0, 0, 640, 480), entries = Agreement(drawn, desktop, 395, 95, 600, 190);
      console.log(`     through WebGL the title agrees with the desktop's in ${(whole * 100).toFixed(2)} % of the screen, ` +
                  `${(entries * 100).toFixed(2)} % of the menu entries`);
      check(whole > 0.995 && entries > 0.97, 'the title drawn through WebGL matches the desktop game closely');
    }
    // A context lost (a GPU reset) and given back is set up again.
    await page.evaluate(async () => {
      const lose = window.nadirPage.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      lose.loseContext();
      await new Promise((r) => setTimeout(r, 200));
      lose.restoreContext();
    });
    await Until('the title menu after a lost WebGL context', async () => MenuShown(await Pixels(page)), 10);
    check(true, 'after WebGL\'s context is lost and restored the title menu is drawn again');

    // --- a second visit, then offline ---------------------------------------
    await Until('the service worker', () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active);
    }), 30);
    const second = Watch(await context.newPage());
    requests.length = 0;
    await second.goto(url);
    await Until('the title menu on the second visit', async () => MenuShown(await Pixels(second)), 60);
    await Sleep(2000);
    const fetched = requests.filter((r) => r !== '/sw.js');
    check(fetched.length === 0, `a second visit loads nothing from the network${fetched.length ? `: ${fetched.join(' ')}` : ''}`);
    await second.close();
    await context.setOffline(true);
    await page.reload();
    await Until('the title menu offline', async () => MenuShown(await Pixels(page)), 60);
    check(true, 'offline, the page loads and shows the title');
    await context.setOffline(false);
    await context.close();

    // --- touch, and "Play again" --------------------------------------------
    const touch = await browser.newContext({ viewport: { width: 1280, height: 960 }, hasTouch: true });
    const tp = Watch(await touch.newPage());
    const tcdp = await touch.newCDPSession(tp);
    await tp.goto(url);
    await PastHowToPlay(tp);
    check(!(await tp.isVisible('#touch')), 'the touch controls are hidden until the page is touched');
    await tp.touchscreen.tap(640, 480);  // "Click to play"
    await Sleep(800);
    check(await tp.isVisible('[data-control="1-stick"]') && await tp.isVisible('[data-control="1-fire"]'),
          'a touch shows the stick and the Fire, Bomb and Switch buttons');
    await tp.touchscreen.tap(2 * 480, 2 * 111);  // "1 Player Game"
    await Until('the stage by touch', async () => StageShown(await Pixels(tp)), 30);
    check(true, 'a tap on "1 Player Game" starts a stage');
    const Centre = async (selector) => {
      const b = await tp.locator(selector).boundingBox();
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    };
    const stick = await Centre('[data-control="1-stick"]');
    const fire = await Centre('[data-control="1-fire"]');
    const Touches = (type, points) => tcdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await Sleep(3000);
    await Touches('touchStart', [{ x: fire.x, y: fire.y, id: 1 }]);
    await Sleep(1200);
    const before = ShotColumn(await Pixels(tp));
    await Touches('touchStart', [{ x: fire.x, y: fire.y, id: 1 }, { x: stick.x, y: stick.y, id: 2 }]);
    for (let i = 1; i <= 5; ++i) {
      await Touches('touchMove', [{ x: fire.x, y: fire.y, id: 1 }, { x: stick.x - 10 * i, y: stick.y, id: 2 }]);
      await Sleep(30);
    }
    await Sleep(900);
    await Touches('touchMove', [{ x: fire.x, y: fire.y, id: 1 }]);
    await Touches('touchEnd', [{ x: fire.x, y: fire.y, id: 1 }]);
    await Sleep(300);
    const after = ShotColumn(await Pixels(tp));
    await tp.screenshot({ path: path.join(shots, 'touch.png') });
    check(before > 0 && after > 0 && after < before - 40,
          `the stick steers the ship left with Fire held (its shots fly up at x ${before}, then at x ${after})`);
    await tp.keyboard.press('Escape');
    await Until('the title menu (touch)', async () => MenuShown(await Pixels(tp)), 30);
    await Press(tp, 'ArrowUp');
    await Sleep(200);
    await Press(tp, 'Enter');  // "Quit Game"
    await tp.waitForSelector('#ended button', { state: 'visible', timeout: 30000 });
    check((await tp.textContent('#ended button')) === 'Play again', '"Quit Game" leaves a "Play again" button');
    await tp.click('#ended button');
    await Until('the title menu after Play again', async () => MenuShown(await Pixels(tp)), 30);
    check(true, '"Play again" starts the game again in the page');
    await tp.touchscreen.tap(2 * 480, 2 * 141);  // "2 Player Game"
    await Until('the stage for two by touch', async () => StageShown(await Pixels(tp)), 30);
    await Until('the controls of two', () => tp.isVisible('[data-control="2-stick"]'), 10);
    check(await tp.isVisible('[data-control="1-stick"]') && await tp.isVisible('[data-control="2-fire"]'),
          'in "2 Player Game", chosen by a tap, each player has a stick and buttons, side by side');
    await tp.screenshot({ path: path.join(shots, 'touch-two.png') });
    await touch.close();

    // --- what the page says when it cannot start ------------------------------
    const lost = await browser.newContext();
    const refused = await Serve([], new Set(['/nadir-blaze.data.gz']));
    const lp = Watch(await lost.newPage());
    lp.errorsExpected = true;
    await lp.goto(`http://127.0.0.1:${refused.address().port}/`);
    await lp.waitForSelector('#failure', { state: 'visible', timeout: 20000 });
    const said = await lp.textContent('#failure p');
    check(/nadir-blaze\.data\.gz is missing/.test(said), `a missing file is said on the page: "${said}"`);
    refused.close();
    await lp.goto(`file://${root}/index.html`);
    await lp.waitForSelector('#failure', { state: 'visible', timeout: 20000 });
    check(/opened from the disk/.test(await lp.textContent('#failure p')), 'opened from the disk, the page says how to serve it');
    await lost.close();

    // No storage, and no WebGL either: the screen is put onto a 2D canvas.
    const noStore = await browser.newContext();
    await noStore.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused by the test', 'SecurityError'); } });
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function withoutWebGl(kind, ...options) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...options);
      };
    });
    const np = Watch(await noStore.newPage());
    await np.goto(url);
    await Until('the title without storage', async () => TitleShown(await Pixels(np)), 60);
    check(await np.isVisible('#notice') && /will not be kept/.test(await np.textContent('#notice')),
          'a browser that refuses its storage gets a line on the page, and the title comes all the same');
    check(await np.evaluate(() => window.nadirPage.renderer()) === '2d', 'without WebGL the screen is put onto a 2D canvas');
    await noStore.close();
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
