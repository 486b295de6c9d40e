// The page's side of the web host: the canvas, the pointer and keys, the
// page's audio, the console text; the machine calls in through Module.brumelt.
(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const consoleText = document.getElementById('console');
  const status = document.getElementById('status');
  const brumelt = { shownFrame: -1, exitCode: null, soundBlocks: 0 };
  Module.brumelt = brumelt;
  Module.canvas = canvas;
  Module.thisProgram = document.body.dataset.program;

  // Settings kept in the page's storage, one set per program folder, as the
  // window keeps its settings file; the address's arg words win over them.
  const storageKey = 'brumelt settings ' + location.pathname.replace(/[^/]*$/, '');
  const stored = (() => {
    try { return JSON.parse(localStorage.getItem(storageKey)) || {}; } catch (damaged) { return {}; }
  })();
  const words = new URLSearchParams(location.search).getAll('arg');
  const given = (yes, no) => words.includes(yes) ? true : words.includes(no) ? false : undefined;
  const touchDevice = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  const settings = {
    sound: given('--sound', '--nosound') ?? stored.sound ?? true,
    aspect: given('--aspect', '--no-aspect') ?? stored.aspect ?? true,
    keys: stored.keys ?? touchDevice,
  };
  brumelt.settings = settings;
  Module.arguments = settings.sound || words.includes('--nosound') ? words : ['--nosound', ...words];
  const showSettings = () => {
    document.body.classList.toggle('square', !settings.aspect);
    document.body.classList.toggle('keys', settings.keys);
  };
  showSettings();
  for (const box of document.querySelectorAll('#settings input')) {
    box.checked = settings[box.name];
    box.addEventListener('change', () => {
      settings[box.name] = stored[box.name] = box.checked;
      try { localStorage.setItem(storageKey, JSON.stringify(stored)); } catch (full) { /* kept for this visit only */ }
      if (box.name === 'sound') location.reload();  // the sound card is chosen at the machine's start
      showSettings();
    });
  }

  const print = text => { consoleText.textContent += text; };
  brumelt.print = print;
  Module.print = line => print(line + '\n');
  Module.printErr = line => print(line + '\n');

  // one picture kept from frame to frame: no new buffer for the collector each frame
  let picture = null;
  brumelt.draw = (rgba, w, h, frame) => {
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    if (!picture || picture.width !== w || picture.height !== h) picture = new ImageData(w, h);
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    brumelt.shownFrame = frame;
  };

  // The pointer (a mouse, a finger, a pen), absolute over the picture; its
  // buttons numbered as the mouse driver numbers them. Captured while pressed,
  // so a release outside the picture still reaches the machine. A finger's
  // press moves the pointer where it lands at the same frame start: a tap is a shot there.
  const at = { fx: 0.5, fy: 0.5 };
  const pointTo = (fx, fy, buttons) => {
    at.fx = fx, at.fy = fy;
    Module._web_pointer(fx, fy, buttons);
  };
  // A second finger on the picture is the right button, held until every
  // finger has lifted, where the pointer was.
  const fingers = new Set();
  let twoFingers = false;
  const pointer = e => {
    if (twoFingers) return;
    const r = canvas.getBoundingClientRect();
    pointTo((e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height, e.buttons & 7);
  };
  const lifted = e => {
    fingers.delete(e.pointerId);
    if (twoFingers && !fingers.size) twoFingers = false, pointTo(at.fx, at.fy, 0);
  };
  canvas.addEventListener('pointerdown', e => {
    canvas.focus();
    try { canvas.setPointerCapture(e.pointerId); } catch (lost) { /* a pointer already gone */ }
    if (e.pointerType === 'touch') fingers.add(e.pointerId);
    if (fingers.size > 1 && !twoFingers) twoFingers = true, pointTo(at.fx, at.fy, 2);
    pointer(e);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', e => { pointer(e); lifted(e); });
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointercancel', e => { pointer({ clientX: e.clientX, clientY: e.clientY, buttons: 0 }); lifted(e); });
  canvas.addEventListener('contextmenu', e => e.preventDefault());

  // A key the machine takes: KeyboardEvent.code and the typed character,
  // mapped with the window host's table into the BIOS keyboard.
  const key = (code, typed) => Module.calledRun && Module.ccall('web_key', 'boolean', ['string', 'string'], [code, typed]);

  // The keys on screen type what their keys would; the right button is the
  // mouse's, held while the finger stays on it, where the pointer is.
  for (const button of document.querySelectorAll('#keys button[data-code]')) {
    button.addEventListener('pointerdown', e => {
      key(button.dataset.code, button.dataset.typed || '');
      e.preventDefault();  // the focus stays where it was
    });
  }
  const right = document.getElementById('right');
  right.addEventListener('pointerdown', e => {
    try { right.setPointerCapture(e.pointerId); } catch (lost) { /* a pointer already gone */ }
    pointTo(at.fx, at.fy, 2);
    e.preventDefault();
  });
  for (const type of ['pointerup', 'pointercancel']) right.addEventListener(type, () => pointTo(at.fx, at.fy, 0));
  // The keys on screen are those the program says it waits for (all of
  // them until it has said); 'takes' as the machine's pc::Takes, 'keys' the
  // other characters taken. A name's field closes when the name is done.
  const typing = document.getElementById('typing');
  brumelt.prompt = (takes, keys) => {
    const named = new Set([...keys.toUpperCase()].map(c => c.charCodeAt(0)));
    for (const button of document.querySelectorAll('#keys button'))
      button.hidden = !(takes & button.dataset.takes || named.has(Number(button.dataset.ascii)));
    if (!(takes & 2) && document.activeElement === typing) typing.blur();
  };
  // A name through the device's own keyboard: a text field that hands on
  // each change to what it holds as the keys that make it (a phone's
  // keyboard composes and corrects whole words), emptied by Enter.
  document.getElementById('type').addEventListener('click', () => typing.focus());
  let handedOn = '';
  typing.addEventListener('input', () => {
    const now = typing.value;
    let same = 0;
    while (same < handedOn.length && same < now.length && handedOn[same] === now[same]) same++;
    for (let i = same; i < handedOn.length; i++) key('Backspace', '');
    for (const c of now.slice(same)) key('', c);
    handedOn = now;
  });
  typing.addEventListener('keydown', e => {
    if (e.key === 'Enter' || e.key === 'Escape' || (e.key === 'Backspace' && !typing.value)) {
      key(e.key, '');
      if (e.key !== 'Backspace') typing.value = handedOn = '';
      e.preventDefault();
    }
  });
  // the first touch on a page that was not told otherwise brings the keys out
  window.addEventListener('pointerdown', e => {
    if (e.pointerType === 'touch' && stored.keys === undefined && !settings.keys) {
      settings.keys = true;
      document.querySelector('#settings input[name=keys]').checked = true;
      showSettings();
    }
  }, true);

  // Keys: the machine maps KeyboardEvent.code and the typed character with the
  // window host's table. Keys it does not take stay the browser's.
  window.addEventListener('keydown', e => {
    if (e.altKey && e.key === 'Enter' && !e.repeat) {  // as in the window
      if (document.fullscreenElement) document.exitFullscreen(); else canvas.requestFullscreen();
      e.preventDefault();
    }
    if (e.ctrlKey || e.metaKey || e.altKey || e.target === typing || (e.target.closest && e.target.closest('#settings'))) return;
    if (key(e.code, [...e.key].length === 1 ? e.key : '')) e.preventDefault();
  });

  // Sound: the page may only start its audio on the player's first click or
  // key. At each animation frame the page schedules what the machine mixed
  // since as a buffer that starts where the one before ends, so two blocks
  // stay queued (a ScriptProcessor's double buffer). The browser's own audio
  // thread plays them: an AudioWorklet would add a realtime thread of its
  // own, the largest share of the sound's cost, for the same samples.
  let audio = null, wanted = null, block = null;
  brumelt.soundGaps = 0;  // buffers that came late, after a silence
  const pullBlock = samples => {
    Module._web_audio_pull(block, samples);
    const out = new Float32Array(samples);
    let loud = 0;
    for (let i = 0; i < samples; i++) loud |= HEAP8[block + i], out[i] = HEAP8[block + i] / 128;
    if (loud) brumelt.soundBlocks++;  // blocks that were not silence
    return out;
  };
  const play = context => {
    const queued = 2 * wanted.block, rate = context.sampleRate;
    let next = 0;  // the audio clock's sample where the next buffer starts
    const topUp = () => {
      if (audio !== context) return;  // closed since
      const now = Math.ceil(context.currentTime * rate);
      if (next < now) {  // the first buffer, or a stall: start a little ahead of the clock
        if (next) brumelt.soundGaps++;
        next = now + 128;
      }
      const samples = Math.min(16384, now + queued - next);
      if (samples > 0) {
        const buffer = context.createBuffer(1, samples, rate);
        buffer.copyToChannel(pullBlock(samples), 0);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(next / rate);
        next += samples;
      }
      requestAnimationFrame(topUp);
    };
    requestAnimationFrame(topUp);
  };
  const startAudio = () => {
    if (audio || !wanted) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    const context = audio = new Context({ sampleRate: wanted.rate });
    block = block || Module._malloc(16384);  // the largest block
    if (document.hidden) context.suspend();
    play(context);
  };
  brumelt.audioOpen = (rate, samples) => {
    if (!(window.AudioContext || window.webkitAudioContext)) return false;
    wanted = { rate: rate, block: samples };
    return true;
  };
  brumelt.audioClose = () => {
    wanted = null;
    if (audio) { audio.close(); audio = null; }
  };
  for (const type of ['pointerdown', 'keydown'])
    window.addEventListener(type, startAudio, true);

  // Gamepads as a second mouse, with the window's mapping: the left stick
  // moves the pointer (faster the further it leans, past a small dead zone),
  // south is the left button, east the right, Start types Enter, Back Escape.
  // Read at each animation frame while one is plugged in.
  const topSpeed = 1.2, deadZone = 0.18;  // picture heights a second; of the stick's travel
  let padButtons = 0, padKeys = 0, padTime = null;
  const readPads = time => {
    const pads = [...navigator.getGamepads()].filter(p => p && p.connected);
    if (!pads.length) { padTime = null; return; }
    const seconds = padTime === null ? 0 : Math.min(0.1, (time - padTime) / 1000);
    padTime = time;
    let dx = 0, dy = 0, buttons = 0, keys = 0;
    const held = (p, i) => p.buttons[i] && p.buttons[i].pressed;
    for (const p of pads) {
      const x = p.axes[0] || 0, y = p.axes[1] || 0, lean = Math.min(1, Math.hypot(x, y));
      if (lean > deadZone) {
        const t = (lean - deadZone) / (1 - deadZone), speed = topSpeed * t * t * seconds / lean;
        dx += x * speed, dy += y * speed;
      }
      buttons |= (held(p, 0) ? 1 : 0) | (held(p, 1) ? 2 : 0);
      keys |= (held(p, 9) ? 1 : 0) | (held(p, 8) ? 2 : 0);
    }
    const r = canvas.getBoundingClientRect();
    const clamp = v => Math.min(1, Math.max(0, v));
    if (dx || dy || buttons !== padButtons)
      pointTo(clamp(at.fx + dx * r.height / r.width), clamp(at.fy + dy), buttons);
    if (keys & ~padKeys & 1) key('Enter', '');
    if (keys & ~padKeys & 2) key('Escape', '');
    padButtons = buttons, padKeys = keys;
    requestAnimationFrame(readPads);
  };
  window.addEventListener('gamepadconnected', () => { if (padTime === null) requestAnimationFrame(readPads); });

  // A hidden page stops the clock (the machine waits for it to show) and the sound.
  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.hidden) audio.suspend(); else audio.resume();
  });

  // A browser fetches nothing from a page opened as a file: say what to do
  // instead of waiting for ever.
  if (location.protocol === 'file:')
    status.textContent = 'This page needs a web server: in its folder, python3 -m http.server, then open http://localhost:8000/';
  window.addEventListener('error', e => {
    if (status.isConnected && location.protocol !== 'file:') status.textContent = 'The page could not start: ' + e.message;
  });
  // emscripten's own word on the download ("Downloading data... (n/m)")
  Module.setStatus = text => {
    if (status.isConnected && location.protocol !== 'file:') status.textContent = text || 'Starting…';
  };
  // Offline: a service worker keeps this build's files. A newer build it
  // finds waits until this page has all of its files, then takes over for
  // the next visit, so no page ever mixes files of two builds.
  let loaded = false;
  const takeOver = registration => {
    const waiting = registration.waiting;
    if (loaded && waiting) waiting.postMessage('take over');
  };
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').then(registration => {
      brumelt.worker = registration;
      takeOver(registration);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(registration); });
      });
    }, e => print('[no offline copy: ' + e.message + ']\n'));
  }
  Module.onRuntimeInitialized = () => {
    status.remove();
    canvas.focus();
    loaded = true;
    if (brumelt.worker) takeOver(brumelt.worker);
  };
  // The program's end: what it printed comes into view, its last words last.
  const ended = (code, words) => {
    brumelt.exitCode = code;
    document.body.classList.add('ended');
    print(words);
    consoleText.scrollTop = consoleText.scrollHeight;
  };
  Module.onExit = code => ended(code, '\n[' + Module.thisProgram + ' ended with status ' + code + ']\n');
  Module.onAbort = what => {
    status.remove();
    ended(-1, '\n[the program stopped: ' + what + ']\n');
  };
})();
