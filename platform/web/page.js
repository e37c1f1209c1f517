// The page around the game: the canvas and its scaling, the keyboard and the
// focus, Web Audio for the sound effects, FluidSynth (js-synthesizer) for
// the music, the web fonts for text, the message box overlay, and "Click to
// play" until the player's first click lets the browser start the sound.
// The program (nadir-blaze.js) reaches all of it as Module.page.
'use strict';

(() => {
  const Width = 640;
  const Height = 480;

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
  const screen = canvas.getContext('2d');
  const picture = screen.createImageData(Width, Height);
  const overlay = document.getElementById('overlay');
  const box = document.getElementById('message');

  // [kind, param]: 1 focus (1 gained, 0 lost), 2 a key down (its PC key code,
  // plus 256 for a repeat), 3 a key up.
  const events = [];
  const mouse = { x: 0, y: 0, buttons: [0, 0, 0] };
  let focused = document.hasFocus();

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

  let flips = 0;  // flips shown: one a tick on the menu
  function Present(rgba, width, height, flip) {
    if (flip) ++flips;
    if (width !== Width || height !== Height) return;
    picture.data.set(rgba);
    screen.putImageData(picture, 0, 0);
  }

  // --- keyboard, mouse and focus -----------------------------------------
  function SetFocus(active) {
    if (active === focused) return;
    focused = active;
    events.push([1, active ? 1 : 0]);
  }
  window.addEventListener('keydown', (e) => {
    if (!box.hidden) return;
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
  };

  // --- music --------------------------------------------------------------
  // The synthesiser comes when its sound font has loaded; what the game asked
  // for meanwhile is what it plays then.
  let synth = null;
  const music = {
    piece: null, passes: 1, state: 'idle',  // idle, playing, paused
    apply() {
      if (!synth) return;
      synth.resetPlayer();
      if (!this.piece || this.state === 'idle') return;
      synth.addSMFDataToPlayer(this.piece);
      synth.setPlayerLoop(this.passes);
      if (this.state === 'playing') synth.playPlayer();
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
      if (synth) synth.stopPlayer();
    },
    resume() {
      if (this.state !== 'paused') return;
      this.state = 'playing';
      if (synth) synth.playPlayer();
    },
    halt() {
      this.state = 'idle';
      this.piece = null;
      if (synth) synth.resetPlayer();
    },
    ended() { return synth !== null && this.state === 'playing' && !synth.isPlayerPlaying(); },
    level(percent) { musicLevel.gain.value = percent / 100; },
  };

  async function StartSynthesiser() {
    await JSSynth.waitForReady();
    const font = await (await fetch('TimGM6mb.sf2')).arrayBuffer();
    const made = new JSSynth.Synthesizer();
    made.init(context.sampleRate);
    const node = made.createAudioNode(context, 4096);
    node.connect(musicLevel);
    // Reading a sound font from memory, the library says that its file
    // functions are stubs; it is no error of ours.
    JSSynth.disableLogging(JSSynth.LogLevel.Error);
    try {
      await made.loadSFont(font);
    } finally {
      JSSynth.restoreLogging();
    }
    synth = made;
    music.apply();
  }

  // --- text ---------------------------------------------------------------
  const faces = [];  // { family, unitsPerEm, ascender, descender }
  const loading = new Map();  // file -> Promise of its face id
  const ink = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  function ReadMetrics(bytes) {
    // The em, ascender and descender from the font's head and hhea tables.
    const view = new DataView(bytes);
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
      if (!loading.has(file)) {
        loading.set(file, (async () => {
          try {
            const bytes = await (await fetch(`fonts/${file}`)).arrayBuffer();
            const family = `nadir-${faces.length}-${file.replace(/\W/g, '')}`;
            const face = new FontFace(family, bytes);
            await face.load();
            document.fonts.add(face);
            faces.push({ family, ...ReadMetrics(bytes) });
            return faces.length - 1;
          } catch (error) {
            console.warn(`Nadir Blaze: the font ${file} cannot be loaded (${error})`);
            return -1;
          }
        })());
      }
      return loading.get(file);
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

  // --- message box and the overlay ----------------------------------------
  function ShowMessage(caption, message) {
    box.querySelector('h2').textContent = caption;
    box.querySelector('p').textContent = message;
    box.hidden = false;
    box.querySelector('button').focus();
  }
  box.querySelector('button').addEventListener('click', () => { box.hidden = true; canvas.focus(); });

  let started = false;
  function Started() {
    if (started) return;
    started = true;
    overlay.hidden = true;
    context.resume();
    canvas.focus();
  }
  overlay.addEventListener('click', Started);
  canvas.addEventListener('click', Started);

  function GameEnded() {
    overlay.textContent = 'Nadir Blaze has ended. Reload the page to play again.';
    overlay.classList.add('ended');
    overlay.hidden = false;
  }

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

  const page = {
    present: Present, setFitScale: (fit) => { fitScale = fit; Fit(); }, savePicture: SavePicture, nextEvent: () => events.shift(), takeMouse: TakeMouse,
    wait: Wait, waitForFrame: WaitForFrame, audio, music, text,
    showMessage: ShowMessage, messageOpen: () => !box.hidden, gameEnded: GameEnded,
  };
  // What a test looks at.
  window.nadirPage = {
    context, analyser, canvas, music: () => music.state, synthReady: () => synth !== null, flips: () => flips,
    module: null,
  };

  StartSynthesiser().catch((error) => console.warn(`Nadir Blaze: no music (${error})`));
  NadirBlaze({
    page,
    canvas,
    preRun: [(module) => {
      window.nadirPage.module = module;
      module.FS.chdir('/data');
    }],
  });
})();
