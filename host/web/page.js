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
  Module.arguments = new URLSearchParams(location.search).getAll('arg');

  const print = text => { consoleText.textContent += text; };
  brumelt.print = print;
  Module.print = line => print(line + '\n');
  Module.printErr = line => print(line + '\n');

  brumelt.draw = (rgba, w, h, frame) => {
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
    brumelt.shownFrame = frame;
  };

  // The pointer (a mouse, a finger, a pen), absolute over the picture; its
  // buttons numbered as the mouse driver numbers them. Captured while pressed,
  // so a release outside the picture still reaches the machine.
  const pointer = e => {
    const r = canvas.getBoundingClientRect();
    Module._web_pointer((e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height, e.buttons & 7);
  };
  canvas.addEventListener('pointerdown', e => {
    canvas.focus();
    try { canvas.setPointerCapture(e.pointerId); } catch (lost) { /* a pointer already gone */ }
    pointer(e);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', pointer);
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointercancel', e => pointer({ clientX: e.clientX, clientY: e.clientY, buttons: 0 }));
  canvas.addEventListener('contextmenu', e => e.preventDefault());

  // Keys: the machine maps KeyboardEvent.code and the typed character with the
  // window host's table. Keys it does not take stay the browser's.
  window.addEventListener('keydown', e => {
    if (e.altKey && e.key === 'Enter' && !e.repeat) {  // as in the window
      if (document.fullscreenElement) document.exitFullscreen(); else canvas.requestFullscreen();
      e.preventDefault();
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const typed = [...e.key].length === 1 ? e.key : '';
    if (Module.ccall('web_key', 'boolean', ['string', 'string'], [e.code, typed])) e.preventDefault();
  });

  // Sound: the page may only start its audio on the player's first click or key.
  let audio = null, wanted = null, block = null;
  const startAudio = () => {
    if (audio || !wanted) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    audio = new Context({ sampleRate: wanted.rate });
    const node = audio.createScriptProcessor(wanted.block, 0, 1);
    block = Module._malloc(wanted.block);
    node.onaudioprocess = e => {
      const out = e.outputBuffer.getChannelData(0);
      Module._web_audio_pull(block, out.length);
      let loud = 0;
      for (let i = 0; i < out.length; i++) loud |= HEAP8[block + i], out[i] = HEAP8[block + i] / 128;
      if (loud) brumelt.soundBlocks++;  // blocks that were not silence
    };
    node.connect(audio.destination);
    if (document.hidden) audio.suspend();
  };
  brumelt.audioOpen = (rate, samples) => {
    if (!(window.AudioContext || window.webkitAudioContext)) return false;
    // a ScriptProcessor takes a power of two from 256 to 16384
    let size = 256;
    while (size < samples && size < 16384) size *= 2;
    wanted = { rate: rate, block: size };
    return true;
  };
  brumelt.audioClose = () => {
    wanted = null;
    if (audio) { audio.close(); audio = null; }
  };
  for (const type of ['pointerdown', 'keydown'])
    window.addEventListener(type, startAudio, true);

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
  Module.onRuntimeInitialized = () => { status.remove(); canvas.focus(); };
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
