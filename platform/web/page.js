// The page around the game: loading (compressed files, a progress line, a
// clear message when a file is missing or the page was opened from the
// disk), the canvas and its scaling, the keyboard, the touch controls and
// the focus, Web Audio for the sound effects, FluidSynth (js-synthesizer, in
// an AudioWorklet) for the music, whose sound data loads once the title is
// drawn, the web fonts for text, the message box, the player's files kept in
// IndexedDB, the service worker that keeps the build for the next visit, and
// "Click to play" until the player's first click or touch lets the browser
// start the sound. The program (nadir-blaze.js) reaches all of it as
// Module.page.
'use strict';

(() => {
  const Width = 640;
  const Height = 480;
  // The font files the game draws with (the build fills this in); they are
  // fetched beside the program rather than when the game first asks.
  const Fonts = '@NADIR_WEB_FONTS@'.split(' ').filter((f) => f && !f.startsWith('@'));
  const Home = '/home/web_user';  // the player's folders: kept across visits

  // The page's key codes (KeyboardEvent.code) as PC key codes, the numbering
  // the game reads its keys by.
  const PcKeyCodes = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
    Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
    Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
    KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
    ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23,
    KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
    Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
    Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
    Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
    Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
    Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56,
    F11: 0x57, F12: 0x58, NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadDivide: 0xB5, PrintScreen: 0xB7,
    AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB,
    ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3,
    MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD,
  };
  // Keys the browser keeps doing its own work with as well: full screen (F11,
  // which the game does not use) and the developer tools (F12, which is also
  // the game's screenshot key).
  const BrowserKeys = new Set(['F11', 'F12']);

  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const box = document.getElementById('message');
  const ended = document.getElementById('ended');
  const progressLine = document.getElementById('progress');
  const notice = document.getElementById('notice');

  // --- loading ------------------------------------------------------------
  const loading = { loaded: 0, total: 0 };
  let loadingWhat = 'Nadir Blaze';
  function ShowProgress() {
    const mb = (n) => (n / 1e6).toFixed(1);
    const of = loading.total > loading.loaded ? ` of ${mb(loading.total)}` : '';
    progressLine.textContent = `Loading ${loadingWhat}… ${mb(loading.loaded)}${of} MB`;
    progressLine.hidden = false;
  }

  // What stops the game from starting, said on the page.
  function Fail(reason) {
    const failure = document.getElementById('failure');
    failure.querySelector('p').textContent = reason;
    failure.hidden = false;
    overlay.hidden = true;
    progressLine.hidden = true;
  }

  class MissingFile extends Error {}

  async function Gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // A file of the build, its progress counted; a .gz file comes expanded
  // (unless the server has expanded it already).
  async function Fetch(file, quiet = false) {
    let response;
    try {
      response = await fetch(file);
    } catch (error) {
      throw new MissingFile(`${file} cannot be loaded: ${error.message}. Is the server still running?`);
    }
    if (!response.ok) {
      throw new MissingFile(`${file} is missing from the page's folder (the server answered ${response.status} ` +
                            `${response.statusText}). Build the page again with make web.`);
    }
    if (!quiet) loading.total += Number(response.headers.get('Content-Length')) || 0;
    if (!quiet) ShowProgress();
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      if (quiet) continue;
      loading.loaded += value.length;
      ShowProgress();
    }
    let bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    if (file.endsWith('.gz') && bytes[0] === 0x1f && bytes[1] === 0x8b) bytes = await Gunzip(bytes);
    return bytes;
  }

  function LoadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new MissingFile(`${src} is missing from the page's folder, or the server ` +
                                                    'did not send it. Build the page again with make web.'));
      document.head.appendChild(script);
    });
  }

  // --- screen -------------------------------------------------------------
  let fitScale = false;  // the player's setting: any size of the shape, not whole multiples
  function Fit() {
    // Whole multiples of the 640 x 480 screen while one fits; a smaller
    // window gets the largest picture that keeps the shape.
    const fit = Math.min(window.innerWidth / Width, window.innerHeight / Height);
    const scale = fit >= 1 && !fitScale ? Math.floor(fit) : fit;
    canvas.style.width = `${Width * scale}px`;
    canvas.style.height = `${Height * scale}px`;
  }
  window.addEventListener('resize', Fit);
  Fit();
  canvas.addEventListener('dblclick', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  });

  // The screen is drawn by WebGL where the browser has it on a graphics
  // card: each present uploads the 8-bit pixels as a 640 x 480 texture of
  // one byte a pixel and the palette as a 256 x 1 texture, and a fragment
  // shader looks each pixel up in the palette (nearest filtering both).
  // Otherwise the program converts the pixels through the palette itself and
  // they are put onto a 2D canvas: a WebGL drawn by the processor (as
  // SwiftShader draws it on a machine without one) takes several times the
  // processor of putImageData for the same picture. The setting "render"
  // chooses as on the desktop: auto as said, accelerated WebGL wherever
  // there is one, software the 2D canvas. The choice is made once, at the
  // first present, when the program has read its settings. Either way
  // pixels() reads the screen back as drawn.
  const GlOptions = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false };
  const SoftwareRasterizers = /swiftshader|llvmpipe|softpipe|swrast|software/i;
  const Vertex = `
    attribute vec2 corner;
    varying vec2 at;
    void main() {
      at = vec2(corner.x + 1.0, 1.0 - corner.y) * 0.5;
      gl_Position = vec4(corner, 0.0, 1.0);
    }`;
  // An index i is stored as i / 255; the palette's texel i is centred on
  // (i + 0.5) / 256.
  const Fragment = `
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D indices;
    uniform sampler2D palette;
    uniform vec2 used;
    varying vec2 at;
    void main() {
      float index = texture2D(indices, at * used).r * 255.0;
      gl_FragColor = vec4(texture2D(palette, vec2((floor(index + 0.5) + 0.5) / 256.0, 0.5)).rgb, 1.0);
    }`;
  // The screen's program on the context, or null when it does not build.
  function ScreenProgram(gl) {
    const Shader = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, Shader(gl.VERTEX_SHADER, Vertex));
    gl.attachShader(program, Shader(gl.FRAGMENT_SHADER, Fragment));
    gl.linkProgram(program);
    return gl.getProgramParameter(program, gl.LINK_STATUS) ? program : null;
  }
  // WebGL's renderer, as a scratch canvas's context names it; null without
  // WebGL, where the screen's program does not build, or (carefully) where
  // the browser itself says WebGL would be slow.
  function WebGlRenderer(carefully) {
    const gl = document.createElement('canvas').getContext('webgl', { ...GlOptions, failIfMajorPerformanceCaveat: carefully });
    if (!gl) return null;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const name = ScreenProgram(gl) ? String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '') : null;
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return name;
  }
  const RendererAuto = 0, RendererSoftware = 1;  // as the program's settings number them (2: accelerated)
  let rendererWanted = RendererAuto;
  let screenShown = null;
  function MakeScreen(choice) {
    let gl = null;
    if (choice !== RendererSoftware) {
      const name = WebGlRenderer(choice === RendererAuto);
      if (name !== null && !(choice === RendererAuto && SoftwareRasterizers.test(name))) gl = canvas.getContext('webgl', GlOptions);
    }
    if (!gl) {
      const screen = canvas.getContext('2d', { willReadFrequently: true });
      const picture = screen.createImageData(Width, Height);
      return {
        kind: '2d',
        takesIndices: false,
        drawRgba(rgba) {
          picture.data.set(rgba);
          screen.putImageData(picture, 0, 0);
        },
        pixels: (x, y, w, h) => screen.getImageData(x, y, w, h).data,
      };
    }
    let program = null, indices = null, palette = null, pitch = 0, lastWidth = 0, lastHeight = 0;
    const Texture = (unit) => {
      const texture = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0 + unit);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
                                   [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
        gl.texParameteri(gl.TEXTURE_2D, name, value);
      return texture;
    };
    const SetUp = () => {
      program = ScreenProgram(gl);
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      const corner = gl.getAttribLocation(program, 'corner');
      gl.enableVertexAttribArray(corner);
      gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
      indices = Texture(0);
      palette = Texture(1);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      gl.uniform1i(gl.getUniformLocation(program, 'indices'), 0);
      gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
      gl.viewport(0, 0, Width, Height);
      pitch = lastWidth = lastHeight = 0;
    };
    SetUp();
    // A lost context (the GPU reset, say) is set up again once restored;
    // the next present draws the screen again.
    canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextrestored', SetUp);
    const Draw = () => gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    return {
      kind: 'webgl',
      takesIndices: true,
      drawIndices(pixels, rowPitch, width, height, colours) {
        gl.activeTexture(gl.TEXTURE0);
        if (rowPitch !== pitch || height !== lastHeight) {
          // The rows go up whole, their padding too; the shader reads the
          // width that is used.
          pitch = rowPitch;
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE, pitch, height, 0, gl.LUMINANCE, gl.UNSIGNED_BYTE, pixels);
        } else {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, pitch, height, gl.LUMINANCE, gl.UNSIGNED_BYTE, pixels);
        }
        if (width !== lastWidth || height !== lastHeight) {
          gl.uniform2f(gl.getUniformLocation(program, 'used'), width / pitch, 1);
          lastWidth = width;
          lastHeight = height;
        }
        gl.activeTexture(gl.TEXTURE1);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, colours);
        Draw();
      },
      // Drawn again from the textures and read at once: the canvas's own
      // picture is gone once the page has shown it.
      pixels(x, y, w, h) {
        if (pitch !== 0) Draw();
        const rows = new Uint8Array(w * h * 4);
        gl.readPixels(x, Height - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rows);
        const top = new Uint8ClampedArray(w * h * 4);
        for (let r = 0; r < h; ++r) top.set(rows.subarray((h - 1 - r) * w * 4, (h - r) * w * 4), r * w * 4);
        return top;
      },
    };
  }
  const Screen = () => {
    if (!screenShown) screenShown = MakeScreen(rendererWanted);
    return screenShown;
  };

  let flips = 0;  // flips shown: one a tick on the menu
  let titleDrawn = null;  // resolved at the first flip: the title menu is on the screen
  const firstFlip = new Promise((resolve) => { titleDrawn = resolve; });
  function Flipped(flip) {
    if (!flip) return;
    ++flips;
    titleDrawn();
  }
  // From the program: the front surface converted to RGBA (no WebGL) ...
  function Present(rgba, width, height, flip) {
    Flipped(flip);
    if (width !== Width || height !== Height) return;
    Screen().drawRgba(rgba);
  }
  // ... or its 8-bit pixels, rows of `pitch` bytes, and the palette as red,
  // green, blue and a byte of flags an entry.
  function PresentIndices(pixels, pitch, width, height, colours, flip) {
    Flipped(flip);
    if (width !== Width || height !== Height) return;
    Screen().drawIndices(pixels, pitch, width, height, colours);
  }

  // --- keyboard, mouse and focus -----------------------------------------
  // [kind, param]: 1 focus (1 gained, 0 lost), 2 a key down (its PC key code,
  // plus 256 for a repeat), 3 a key up.
  const events = [];
  const mouse = { x: 0, y: 0, buttons: [0, 0, 0] };
  let focused = document.hasFocus();

  function SetFocus(active) {
    if (active === focused) return;
    focused = active;
    events.push([1, active ? 1 : 0]);
  }
  window.addEventListener('keydown', (e) => {
    if (!box.hidden || !ended.hidden) return;
    Started();
    const code = PcKeyCodes[e.code];
    if (code === undefined) return;
    if (!BrowserKeys.has(e.code)) e.preventDefault();
    events.push([2, code + (e.repeat ? 256 : 0)]);
  });
  window.addEventListener('keyup', (e) => {
    const code = PcKeyCodes[e.code];
    if (code === undefined) return;
    if (!BrowserKeys.has(e.code)) e.preventDefault();
    events.push([3, code]);
  });
  window.addEventListener('blur', () => SetFocus(false));
  window.addEventListener('focus', () => SetFocus(true));
  document.addEventListener('visibilitychange', () => SetFocus(!document.hidden && document.hasFocus()));
  canvas.addEventListener('mousemove', (e) => { mouse.x += e.movementX; mouse.y += e.movementY; });
  const ButtonOf = [0, 2, 1];  // the page's left, middle, right as the game's left, right, middle
  canvas.addEventListener('mousedown', (e) => { if (e.button < 3) mouse.buttons[ButtonOf[e.button]] = 1; });
  window.addEventListener('mouseup', (e) => { if (e.button < 3) mouse.buttons[ButtonOf[e.button]] = 0; });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function TakeMouse() {
    const values = new Int32Array([mouse.x, mouse.y, ...mouse.buttons]);
    mouse.x = mouse.y = 0;
    return values;
  }

  // --- touch --------------------------------------------------------------
  // Shown once the page is touched: for each player a stick at the lower
  // left of their side and Fire (held: rapid fire), Bomb and Switch at the
  // lower right, pressing the keys the game has by default. Two players
  // share the screen side by side while the status panel shows player two.
  // A tap on the screen elsewhere chooses the menu entry under it.
  const touchLayer = document.getElementById('touch');
  const Players = [
    { up: 0xC8, down: 0xD0, left: 0xCB, right: 0xCD, fire: 0x1C, rapid: 0x39, bomb: 0x36, switch: 0x9D },
    { up: 0x11, down: 0x2D, left: 0x1E, right: 0x20, fire: 0x1D, rapid: 0x0F, bomb: 0x2A, switch: 0x1F },
  ];
  const RapidAfter = 250;  // ms a held Fire waits before it fires again and again
  const held = new Map();  // key code -> how many touch controls hold it
  function Hold(code, down) {
    const n = (held.get(code) || 0) + (down ? 1 : -1);
    held.set(code, Math.max(0, n));
    if (down && n === 1) events.push([2, code]);
    if (!down && n === 0) events.push([3, code]);
  }
  let touchSides = 0;

  function MakeButton(side, label, right, bottom, press, release) {
    const button = document.createElement('div');
    button.className = 'button';
    button.textContent = label;
    button.style.right = `${right}px`;
    button.style.bottom = `${bottom}px`;
    button.dataset.control = `${side}-${label.toLowerCase()}`;
    const ids = new Set();
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      ids.add(e.pointerId);
      if (ids.size === 1) { button.classList.add('down'); press(); }
    });
    const up = (e) => {
      if (!ids.delete(e.pointerId) || ids.size) return;
      button.classList.remove('down');
      release();
    };
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    return button;
  }

  function MakeSide(player, left, width) {
    const keys = Players[player];
    const side = document.createElement('div');
    side.className = 'pad';
    side.style.left = `${left}%`;
    side.style.width = `${width}%`;
    // The stick: where the thumb is against its centre, eight ways.
    const stick = document.createElement('div');
    stick.className = 'stick';
    stick.style.left = '30px';
    stick.style.bottom = '30px';
    stick.dataset.control = `${player + 1}-stick`;
    const knob = document.createElement('div');
    knob.className = 'knob';
    stick.appendChild(knob);
    let pointer = null;
    const ways = { up: false, down: false, left: false, right: false };
    const Steer = (dx, dy) => {
      const Dead = 14;
      const want = { up: dy < -Dead, down: dy > Dead, left: dx < -Dead, right: dx > Dead };
      for (const way of Object.keys(ways)) {
        if (want[way] !== ways[way]) Hold(keys[way], want[way]);
        ways[way] = want[way];
      }
      const r = Math.min(1, 45 / Math.max(1, Math.hypot(dx, dy)));
      knob.style.left = `${60 + dx * r}px`;
      knob.style.top = `${60 + dy * r}px`;
    };
    Steer(0, 0);
    const Centre = () => { const b = stick.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; };
    side.addEventListener('pointerdown', (e) => {
      if (pointer !== null || e.target !== side && e.target !== stick && e.target !== knob) return;
      const [cx, cy] = Centre();
      if (Math.hypot(e.clientX - cx, e.clientY - cy) > 150) return;  // the upper screen is for the menus
      e.preventDefault();
      pointer = e.pointerId;
      side.setPointerCapture(e.pointerId);
      Steer(e.clientX - cx, e.clientY - cy);
    });
    side.addEventListener('pointermove', (e) => {
      if (e.pointerId !== pointer) return;
      const [cx, cy] = Centre();
      Steer(e.clientX - cx, e.clientY - cy);
    });
    const Let = (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      Steer(0, 0);
    };
    side.addEventListener('pointerup', Let);
    side.addEventListener('pointercancel', Let);
    // A tap that is not on a control goes through to the screen.
    side.addEventListener('click', (e) => { if (e.target === side) TapScreen(e.clientX, e.clientY); });
    side.appendChild(stick);
    let rapid = null;
    side.appendChild(MakeButton(player + 1, 'Fire', 110, 60, () => {
      Hold(keys.fire, true);
      rapid = setTimeout(() => { rapid = 'held'; Hold(keys.rapid, true); }, RapidAfter);
    }, () => {
      Hold(keys.fire, false);
      if (rapid === 'held') Hold(keys.rapid, false);
      else clearTimeout(rapid);
      rapid = null;
    }));
    side.appendChild(MakeButton(player + 1, 'Bomb', 30, 110, () => Hold(keys.bomb, true),
                                () => Hold(keys.bomb, false)));
    side.appendChild(MakeButton(player + 1, 'Switch', 30, 20, () => Hold(keys.switch, true),
                                () => Hold(keys.switch, false)));
    return side;
  }

  function LayOutTouch(sides) {
    if (sides === touchSides) return;
    touchSides = sides;
    for (const code of held.keys()) if (held.get(code)) events.push([3, code]);
    held.clear();
    touchLayer.replaceChildren(...(sides === 1 ? [MakeSide(0, 0, 100)] : [MakeSide(0, 0, 50), MakeSide(1, 50, 50)]));
  }

  // Both energy bars (player one's blue, player two's orange) are lit in the
  // status panel while two play.
  function TwoPlaying() {
    const Lit = (y) => {
      const d = Screen().pixels(522, y, 16, 120);
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 300) ++lit;
      return lit > 400;
    };
    return Lit(30) && Lit(330);
  }

  let touching = false;
  function TouchStarted() {
    if (touching) return;
    touching = true;
    touchLayer.hidden = false;
    LayOutTouch(1);
    setInterval(() => LayOutTouch(TwoPlaying() ? 2 : 1), 500);
  }
  window.addEventListener('touchstart', TouchStarted, { capture: true, passive: true });

  // The red entry of a list menu is the chosen one: Up and Down move it to the
  // tapped line, then Return takes it.
  let tapping = false;
  async function TapScreen(clientX, clientY) {
    // The tap that let the sound start was for "Click to play" only.
    if (tapping || performance.now() - startedAt < 500) return;
    const b = canvas.getBoundingClientRect();
    const x = Math.round((clientX - b.left) * Width / b.width), y = Math.round((clientY - b.top) * Height / b.height);
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    tapping = true;
    const Press = async (code) => {
      events.push([2, code]);
      await Wait(60);
      events.push([3, code]);
      await Wait(60);
    };
    try {
      for (let step = 0; step < 16; ++step) {
        const red = RedRows(Math.max(0, x - 160), Math.min(Width, x + 160), y);
        // Not under the menu's column of entries: no menu here.
        if (!red || Math.abs(y - red[0]) > 240 || x < red[2] - 40 || x > red[3] + 120) return;
        if (y >= red[0] - 4 && y <= red[1] + 4) {
          await Press(0x1C);
          return;
        }
        await Press(y < red[0] ? 0xC8 : 0xD0);
      }
    } finally {
      tapping = false;
    }
  }
  // The band of red text nearest the line y (a picture's red is taller than
  // a line of text, or lies elsewhere): its first and last rows, and the
  // leftmost and rightmost of its red.
  function RedRows(x0, x1, y) {
    const w = x1 - x0;
    const d = Screen().pixels(x0, 0, w, Height);
    const bands = [];
    let band = null;
    for (let row = 0; row <= Height; ++row) {
      let red = 0, left = w, right = -1;
      for (let x = 0; row < Height && x < w; ++x) {
        const i = (row * w + x) * 4;
        if (d[i] > 180 && d[i + 1] < 80 && d[i + 2] < 80) {
          ++red;
          left = Math.min(left, x);
          right = x;
        }
      }
      if (red >= 3) {
        if (!band) band = [row, row, left, right];
        band[1] = row;
        band[2] = Math.min(band[2], left);
        band[3] = Math.max(band[3], right);
      } else if (band && (row - band[1] > 6 || row === Height)) {
        if (band[1] - band[0] >= 6 && band[1] - band[0] <= 40) bands.push([band[0], band[1], x0 + band[2], x0 + band[3]]);
        band = null;
      }
    }
    let best = null;
    const far = (b) => Math.abs((b[0] + b[1]) / 2 - y);
    for (const b of bands) if (!best || far(b) < far(best)) best = b;
    return best;
  }
  canvas.addEventListener('click', (e) => { if (touching) TapScreen(e.clientX, e.clientY); });

  // --- waiting ------------------------------------------------------------
  // One turn of the event loop without a timer's 4 ms clamp.
  const turn = new MessageChannel();
  const turnWaiters = [];
  turn.port1.onmessage = () => turnWaiters.shift()();
  function Wait(ms) {
    return new Promise((resolve) => {
      if (ms > 0) setTimeout(resolve, ms);
      else { turnWaiters.push(resolve); turn.port2.postMessage(0); }
    });
  }
  function WaitForFrame() {
    // A hidden page has no frames; it still wakes now and then.
    return new Promise((resolve) => {
      let done = false;
      const wake = () => { if (!done) { done = true; resolve(); } };
      requestAnimationFrame(wake);
      setTimeout(wake, 100);
    });
  }

  // --- sound effects ------------------------------------------------------
  const context = new AudioContext();
  const output = context.createGain();  // everything heard goes through here
  const musicLevel = context.createGain();
  musicLevel.connect(output);
  const analyser = context.createAnalyser();
  output.connect(analyser);
  analyser.connect(context.destination);
  const blocks = new Map();  // sample block id -> AudioBuffer
  const voices = new Map();  // sound buffer id -> { source, left, right, gain }

  function Resample(samples, channels, frames, from, to) {
    // For a rate the browser will not take: linear steps to the context's.
    const length = Math.max(1, Math.round(frames * to / from));
    const out = new Float32Array(channels * length);
    for (let c = 0; c < channels; ++c)
      for (let i = 0; i < length; ++i) {
        const at = i * from / to;
        const k = Math.min(Math.floor(at), frames - 1);
        const next = Math.min(k + 1, frames - 1);
        out[c * length + i] = samples[c * frames + k] + (samples[c * frames + next] - samples[c * frames + k]) * (at - k);
      }
    return [out, length];
  }

  const audio = {
    setBlock(id, channels, rate, samples, frames) {
      let buffer;
      try {
        buffer = context.createBuffer(channels, Math.max(frames, 1), rate);
      } catch (error) {
        [samples, frames] = Resample(samples, channels, Math.max(frames, 1), rate, context.sampleRate);
        buffer = context.createBuffer(channels, frames, context.sampleRate);
      }
      for (let c = 0; c < channels; ++c) buffer.copyToChannel(samples.subarray(c * frames, (c + 1) * frames), c);
      blocks.set(id, buffer);
    },
    dropBlock(id) { blocks.delete(id); },
    play(voice, block, offset, loop, left, right, gain) {
      const buffer = blocks.get(block);
      if (!buffer || context.state !== 'running') return;
      audio.stop(voice);
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      // Each side of the sound through its own gain: the pan turns one down.
      const split = context.createChannelSplitter(2);
      const merge = context.createChannelMerger(2);
      const l = context.createGain();
      const r = context.createGain();
      const g = context.createGain();
      l.gain.value = left;
      r.gain.value = right;
      g.gain.value = gain;
      source.connect(g);
      if (buffer.numberOfChannels === 1) {
        g.connect(l);
        g.connect(r);
      } else {
        g.connect(split);
        split.connect(l, 0);
        split.connect(r, 1);
      }
      l.connect(merge, 0, 0);
      r.connect(merge, 0, 1);
      merge.connect(output);
      const entry = { source, l, r, g };
      source.onended = () => { if (voices.get(voice) === entry) voices.delete(voice); merge.disconnect(); };
      voices.set(voice, entry);
      source.start(0, loop ? offset % buffer.duration : offset);
    },
    stop(voice) {
      const entry = voices.get(voice);
      if (!entry) return;
      voices.delete(voice);
      try { entry.source.stop(); } catch (error) { /* already ended */ }
    },
    playing(voice) { return voices.has(voice); },
    levels(voice, left, right, gain) {
      const entry = voices.get(voice);
      if (!entry) return;
      entry.l.gain.value = left;
      entry.r.gain.value = right;
      entry.g.gain.value = gain;
    },
    stopAll() { for (const voice of [...voices.keys()]) audio.stop(voice); blocks.clear(); },
  };

  // --- music --------------------------------------------------------------
  // The synthesiser runs in an AudioWorklet and comes once its sound font has
  // loaded; what the game asked for meanwhile is what it plays then. Its
  // commands go to the worklet in turn, each after the one before is done.
  let synth = null;
  let commands = Promise.resolve();
  function Command(step) {
    commands = commands.then(step).catch((error) => console.warn(`Nadir Blaze: the music: ${error}`));
  }
  const music = {
    piece: null, passes: 1, state: 'idle',  // idle, playing, paused
    run: 0,        // counts starts, pauses and halts: a stop seen late is not taken for an end
    finished: false,
    // Plays on until the player stops: the end of the piece, or a pause.
    watch() {
      const run = this.run;
      Command(() => { synth.waitForPlayerStopped().then(() => { if (run === this.run) this.finished = true; }); });
    },
    apply() {
      if (!synth) return;
      const { piece, passes, state } = this;
      ++this.run;
      this.finished = false;
      Command(() => synth.resetPlayer());
      if (!piece || state === 'idle') return;
      Command(() => synth.addSMFDataToPlayer(piece.slice().buffer));
      Command(() => synth.setPlayerLoop(passes));
      if (state === 'playing') {
        Command(() => synth.playPlayer());
        this.watch();
      }
    },
    start(piece, passes) {
      this.piece = piece;
      this.passes = passes;
      this.state = 'playing';
      this.apply();
    },
    // FluidSynth's player keeps its place when stopped and goes on from it.
    pause() {
      if (this.state !== 'playing') return;
      this.state = 'paused';
      ++this.run;
      if (synth) Command(() => synth.stopPlayer());
    },
    resume() {
      if (this.state !== 'paused') return;
      this.state = 'playing';
      ++this.run;
      this.finished = false;
      if (synth) {
        Command(() => synth.playPlayer());
        this.watch();
      }
    },
    halt() {
      this.state = 'idle';
      this.piece = null;
      ++this.run;
      if (synth) Command(() => synth.resetPlayer());
    },
    ended() { return synth !== null && this.state === 'playing' && this.finished; },
    level(percent) { musicLevel.gain.value = percent / 100; },
  };

  // The synthesiser's program and the sound font, after the title is drawn.
  async function StartSynthesiser() {
    await firstFlip;
    loadingWhat = 'the music';
    loading.loaded = loading.total = 0;
    ShowProgress();
    const [fluidsynth, worklet, font] = await Promise.all([
      Fetch('music/libfluidsynth-2.4.6.js.gz'), Fetch('music/js-synthesizer.worklet.min.js'),
      Fetch('music/TimGM6mb-start.sf2.gz'), LoadScript('music/js-synthesizer.min.js')]);
    const Url = (bytes) => URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    await context.audioWorklet.addModule(Url(fluidsynth));
    await context.audioWorklet.addModule(Url(worklet));
    const made = new JSSynth.AudioWorkletNodeSynthesizer();
    made.init(context.sampleRate);
    const node = made.createAudioNode(context);
    node.connect(musicLevel);
    await made.loadSFont(font.buffer);
    synth = made;
    progressLine.hidden = true;
    music.apply();
  }

  // The sound font of every piece (the first one has only the title's and
  // the first stage's), after the first click.
  async function LoadWholeSoundFont() {
    const font = await Fetch('music/TimGM6mb-all.sf2.gz', true);
    await synth.loadSFont(font.buffer);
  }

  // --- text ---------------------------------------------------------------
  const faces = [];  // { family, unitsPerEm, ascender, descender }
  const fontLoads = new Map();  // file -> Promise of its face id
  const ink = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  function ReadMetrics(bytes) {
    // The em, ascender and descender from the font's head and hhea tables.
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const tables = view.getUint16(4);
    const found = {};
    for (let i = 0; i < tables; ++i) {
      const at = 12 + i * 16;
      const tag = String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
      found[tag] = view.getUint32(at + 8);
    }
    return {
      unitsPerEm: view.getUint16(found.head + 18),
      ascender: view.getInt16(found.hhea + 4),
      descender: view.getInt16(found.hhea + 6),
    };
  }

  function FontOf(face, size) {
    return `${size}px "${faces[face].family}"`;
  }

  // Where each character of a line starts: the desktop's renderer moves on
  // by whole pixels, each character's advance rounded. The font is set.
  function Origins(line) {
    const origins = [];
    let x = 0;
    for (const ch of line) {
      origins.push(x);
      x += Math.round(ink.measureText(ch).width);
    }
    return [origins, x];
  }

  const text = {
    load(file) {
      if (!fontLoads.has(file)) {
        fontLoads.set(file, (async () => {
          try {
            const bytes = await Fetch(`fonts/${file}.gz`);
            const family = `nadir-${faces.length}-${file.replace(/\W/g, '')}`;
            const face = new FontFace(family, bytes);
            await face.load();
            document.fonts.add(face);
            faces.push({ family, ...ReadMetrics(bytes) });
            return faces.length - 1;
          } catch (error) {
            console.warn(`Nadir Blaze: the font ${file} cannot be loaded (${error.message})`);
            return -1;
          }
        })());
      }
      return fontLoads.get(file);
    },
    metrics(face, size) {
      // Rounded up as the desktop's renderer rounds them.
      const f = faces[face];
      const ascent = Math.ceil(f.ascender * size / f.unitsPerEm);
      const height = Math.ceil((f.ascender - f.descender) * size / f.unitsPerEm);
      return [ascent, height];
    },
    measure(face, size, line) {
      ink.font = FontOf(face, size);
      const [origins, end] = Origins(line);
      let left = 0, right = end;
      for (let i = 0; i < line.length; ++i) {
        const m = ink.measureText(line[i]);
        left = Math.max(left, Math.ceil(m.actualBoundingBoxLeft - origins[i]));
        right = Math.max(right, Math.ceil(origins[i] + m.actualBoundingBoxRight));
      }
      return [left + right, left];
    },
    advance(face, size, line) {
      ink.font = FontOf(face, size);
      return ink.measureText(line).width;
    },
    render(face, size, line, mask, width, height, left, ascent) {
      const c = ink.canvas;
      if (c.width < width || c.height < height) {
        c.width = Math.max(c.width, width);
        c.height = Math.max(c.height, height);
      }
      ink.clearRect(0, 0, c.width, c.height);
      ink.font = FontOf(face, size);
      ink.textBaseline = 'alphabetic';
      ink.fillStyle = '#fff';
      const [origins] = Origins(line);
      for (let i = 0; i < line.length; ++i) ink.fillText(line[i], left + origins[i], ascent);
      const pixels = ink.getImageData(0, 0, width, height).data;
      for (let i = 0; i < width * height; ++i) mask[i] = pixels[i * 4 + 3] >= 128 ? 1 : 0;
    },
  };

  // --- message box and the overlays ---------------------------------------
  function ShowMessage(caption, message) {
    box.querySelector('h2').textContent = caption;
    box.querySelector('p').textContent = message;
    box.hidden = false;
    box.querySelector('button').focus();
  }
  box.querySelector('button').addEventListener('click', () => { box.hidden = true; canvas.focus(); });

  let started = false;
  let startedAt = -1e9;
  let whenStarted = null;
  const WhenStarted = new Promise((resolve) => { whenStarted = resolve; });
  function Started() {
    if (started) return;
    started = true;
    whenStarted();
    startedAt = performance.now();
    overlay.hidden = true;
    context.resume();
    canvas.focus();
  }
  overlay.addEventListener('click', Started);
  canvas.addEventListener('click', Started);
  window.addEventListener('pointerup', Started);

  function GameEnded() {
    ended.hidden = false;
    ended.querySelector('button').focus();
  }
  ended.querySelector('button').addEventListener('click', () => {
    ended.hidden = true;
    RunGame();
  });

  // A screenshot: written where the game asked, in the program's file system,
  // and handed to the player as a download.
  async function SavePicture(rgba, width, height, name) {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    const blob = await new Promise((resolve) => c.toBlob(resolve, 'image/png'));
    if (!blob) return null;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return new Uint8Array(await blob.arrayBuffer());
  }

  // --- the player's files, kept in IndexedDB -------------------------------
  // The home folder (settings, high scores, screenshots) is read from the
  // browser's storage before the game starts, and written back whenever a
  // file in it has been written, renamed or removed. A browser that refuses
  // its storage gets a line on the page; the game plays on with what it has.
  let storageRefused = false;
  function StorageRefused(reason) {
    if (storageRefused) return;
    storageRefused = true;
    notice.textContent = `Scores and settings will not be kept after this visit: the browser refuses its storage (${reason}).`;
    notice.hidden = false;
    console.warn(`Nadir Blaze: ${notice.textContent}`);
  }

  function KeepFiles(module) {
    const FS = module.FS;
    try {
      FS.mount(FS.filesystems.IDBFS, {}, Home);
    } catch (error) {
      StorageRefused(error.message || error);
      return;
    }
    let syncing = false, again = false;
    const Persist = () => {
      if (storageRefused) return;
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, (error) => {
        syncing = false;
        if (error) StorageRefused(error.message || error);
        if (again) { again = false; Persist(); }
      });
    };
    const Mine = (path) => typeof path === 'string' && (path === Home || path.startsWith(`${Home}/`));
    const Changed = (path) => { if (Mine(path)) setTimeout(Persist, 0); };
    const Watch = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function watched(...args) {
        const path = pathOf(...args);
        const result = original.apply(this, args);
        Changed(path);
        return result;
      };
    };
    const WritePath = (stream) => (stream && (stream.flags & 3) !== 0 ? stream.path : null);
    module.addRunDependency('nadir-kept-files');
    let done = false;
    const Ready = (error) => {
      if (done) return;
      done = true;
      if (error) StorageRefused(error.message || error);
      Watch('close', WritePath);
      // The game names the player's files by whole paths.
      for (const name of ['rename', 'unlink', 'rmdir', 'mkdir']) Watch(name, (path) => path);
      module.removeRunDependency('nadir-kept-files');
    };
    setTimeout(() => Ready('it did not answer'), 5000);
    try {
      FS.syncfs(true, Ready);
    } catch (error) {
      Ready(error);
    }
  }

  // --- the build kept for the next visit -----------------------------------
  // Once everything is loaded, a service worker keeps the build: a second
  // visit loads nothing from the network and works offline.
  function KeepTheBuild() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`Nadir Blaze: no offline copy (${error})`));
  }

  // --- the program ----------------------------------------------------------
  const page = {
    present: Present, presentIndices: PresentIndices, takesIndices: () => Screen().takesIndices,
    setWindowOptions: (fit, renderer) => { fitScale = fit; rendererWanted = renderer; Fit(); }, savePicture: SavePicture,
    nextEvent: () => events.shift(), takeMouse: TakeMouse,
    wait: Wait, waitForFrame: WaitForFrame, audio, music, text,
    showMessage: ShowMessage, messageOpen: () => !box.hidden, gameEnded: GameEnded,
  };
  // What a test looks at.
  window.nadirPage = {
    context, analyser, canvas, music: () => music.state, synthReady: () => synth !== null, flips: () => flips,
    // Before the first present there is no screen yet: black.
    pixels: (x, y, w, h) => (screenShown ? screenShown.pixels(x, y, w, h) : new Uint8ClampedArray(w * h * 4)),
    renderer: () => (screenShown ? screenShown.kind : null),
    module: null, storageRefused: () => storageRefused, laterData: false,
  };

  // The data the first stage does not need, once the player has clicked and
  // the music is in: its files go into the data folder of every run.
  let later = null;  // [name, bytes] of each file, once loaded
  let wantLater = null;
  const laterWanted = new Promise((resolve) => { wantLater = resolve; });
  async function LoadLaterData() {
    await laterWanted;
    const bytes = await Fetch('nadir-blaze-later.pack.gz', true);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 8 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'NBPK') throw new Error('a pack of another kind');
    const files = [];
    let at = 8;
    for (let n = view.getUint32(4, true); n > 0; --n) {
      const length = view.getUint16(at, true);
      const name = new TextDecoder().decode(bytes.subarray(at + 2, at + 2 + length));
      const size = view.getUint32(at + 2 + length, true);
      at += 6 + length;
      if (at + size > bytes.length || name.includes('/')) throw new Error('a pack cut short');
      files.push([name, bytes.subarray(at, at + size)]);
      at += size;
    }
    later = files;
    PutLaterData(window.nadirPage.module);
  }
  function PutLaterData(module) {
    if (!later || !module || !module.FS) return;
    for (const [name, bytes] of later) module.FS.writeFile(`/data/${name}`, bytes);
    window.nadirPage.laterData = true;
  }

  let program = null;  // the compiled program and the data package, kept for "Play again"
  function RunGame() {
    events.length = 0;
    audio.stopAll();
    music.halt();
    NadirBlaze({
      page,
      canvas,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(program.wasm, imports).then((instance) => receive(instance, program.wasm),
                                                             (error) => Fail(`The program cannot start: ${error}`));
        return {};
      },
      // The data package as it was fetched; each run takes its own copy.
      getPreloadedPackage: () => program.data.slice().buffer,
      preRun: [(module) => {
        window.nadirPage.module = module;
        KeepFiles(module);
        PutLaterData(module);
        module.FS.chdir('/data');
      }],
    });
  }

  async function Start() {
    if (location.protocol === 'file:') {
      Fail('This page was opened from the disk, and a browser does not let such a page read the game\'s ' +
           'files. Serve its folder and open it from there, for instance:\n\n' +
           '    python3 -m http.server -d build-web -b 127.0.0.1 8000\n\nthen http://127.0.0.1:8000/');
      return;
    }
    if (typeof DecompressionStream === 'undefined' || typeof WebAssembly === 'undefined') {
      Fail('This browser is too old for Nadir Blaze: it lacks WebAssembly or DecompressionStream.');
      return;
    }
    try {
      const [wasm, data] = await Promise.all([
        Fetch('nadir-blaze.wasm.gz').then((bytes) => WebAssembly.compile(bytes)),
        Fetch('nadir-blaze.data.gz'),
        LoadScript('nadir-blaze.js'),
        ...Fonts.map((file) => text.load(file))]);
      program = { wasm, data };
    } catch (error) {
      Fail(error instanceof MissingFile ? error.message : `The game cannot be loaded: ${error}`);
      return;
    }
    progressLine.hidden = true;
    overlay.hidden = started;
    RunGame();
    const laterData = LoadLaterData().catch((error) => {
      console.warn(`Nadir Blaze: the stages after the first have no ground (${error.message || error})`);
    });
    StartSynthesiser().catch((error) => {
      progressLine.hidden = true;
      console.warn(`Nadir Blaze: no music (${error.message || error})`);
    }).then(async () => {
      await WhenStarted;
      wantLater();
      if (synth) {
        await LoadWholeSoundFont().catch((error) => {
          console.warn(`Nadir Blaze: the later stages' music has only some of its instruments (${error.message || error})`);
        });
      }
      await laterData;
      window.nadirPage.allLoaded = true;
      KeepTheBuild();
    });
  }
  Start();
})();
