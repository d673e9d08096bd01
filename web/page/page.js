// The page's own script: picks a program and its input, runs the program
// (a console program in a worker, termite_view on this thread with the
// canvas as its screen) and shows what the run left, as the program wrote
// it. Everything it runs is inside the page (make_page.js): nothing is
// fetched.
'use strict';

const data = JSON.parse(document.getElementById('data').textContent);
const $ = (id) => document.getElementById(id);
const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
// Bytes as text: each byte as the character of that code, so nothing is
// lost or changed; CR and LF stay as they are.
const textOf = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');

const state = {
  program: null,  // the chosen entry of data.programs
  input: null,    // the input's bytes
  source: '',     // where the input came from, in words
  output: null,   // the bytes of the last run's output file, or null
  running: null,  // { stop } while a run goes on
};

// Standard error shown as a terminal shows it: a CR returns to the start
// of the line and ESC [ K erases the rest, so an erased progress line
// leaves nothing; every other byte stays as written.
function terminalText(bytes) {
  const lines = [''];
  let column = 0;
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    const last = lines.length - 1;
    if (b === 0x1b && bytes[i + 1] === 0x5b && bytes[i + 2] === 0x4b) {
      lines[last] = lines[last].slice(0, column);
      i += 2;
    } else if (b === 13 && bytes[i + 1] !== 10) {
      column = 0;
    } else if (b === 10) {
      lines[last] += '\n';
      lines.push('');
      column = 0;
    } else {
      const c = String.fromCharCode(b);
      const line = lines[last];
      lines[last] = line.slice(0, column) + c + line.slice(column + 1);
      column++;
    }
  }
  return lines.join('');
}

function setStatus(text) { $('status').textContent = text; }

function showInput() {
  const p = state.program;
  if (state.input === null) {
    $('input-state').textContent = 'No input yet.';
    $('input-view').textContent = '';
  } else {
    $('input-state').textContent = `${p.input}: ${state.input.length} bytes, ${state.source}.`;
    $('input-view').textContent = textOf(state.input);
  }
  $('run').disabled = state.input === null || state.running !== null;
}

function setInput(bytes, source) {
  state.input = bytes;
  state.source = source;
  showInput();
}

function clearResult() {
  state.output = null;
  setStatus('none yet');
  for (const id of ['output', 'stdout', 'stderr', 'progress']) $(id).textContent = '';
  $('download').disabled = true;
}

function choose(name) {
  state.program = data.programs.find((p) => p.name === name);
  const p = state.program;
  $('input-name').textContent = p.input;
  $('output-name').textContent = p.output;
  $('download').textContent = `Download ${p.output}`;
  $('summary').textContent = p.window
    ? `Reads ${p.input}, animates the termites on the screen below and writes ${p.output}.`
    : `Reads ${p.input} and writes ${p.output}.`;
  $('screen-box').hidden = !p.window;
  $('manual-summary').textContent = `The manual: ${p.name}(1)`;
  $('manual').innerHTML = p.manual;
  state.input = null;
  clearResult();
  showInput();
}

// Typed text as Notepad saves it: every line end CR LF.
function typedBytes(text) {
  return new TextEncoder().encode(text.replace(/\r\n|\r|\n/g, '\r\n'));
}

function finish(result) {
  state.running = null;
  $('stop').disabled = true;
  $('progress').textContent = '';
  setStatus(String(result.status));
  $('stdout').textContent = textOf(result.stdout);
  $('stderr').textContent = terminalText(result.stderr);
  state.output = result.output;
  $('output').textContent = result.output === null ? `(${state.program.output} was not written)` : textOf(result.output);
  $('download').disabled = result.output === null;
  showInput();
}

// A console program in a worker made from the page's own text: its module
// and worker.js. Stop ends the worker, as Ctrl-C ends the program at once:
// status 255, no output file.
function runConsole(p) {
  const source = atob(p.module) + '\n' + $('worker-source').textContent;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  worker.onmessage = (event) => {
    const m = event.data;
    if (m.progress !== undefined) {
      $('progress').textContent = m.progress;
    } else if (m.done) {
      worker.terminate();
      finish(m);
    }
  };
  worker.onerror = (event) => {
    worker.terminate();
    finish({ status: `failed to run (${event.message})`, stdout: new Uint8Array(), stderr: new Uint8Array(), output: null });
  };
  const wasm = bytesOf(p.wasm);
  const input = state.input.slice();
  worker.postMessage({ program: p.name, wasm: wasm.buffer, inputName: p.input, input: input.buffer, outputName: p.output },
                     [wasm.buffer, input.buffer]);
  return { stop: () => { worker.terminate(); finish({ status: 255, stdout: new Uint8Array(), stderr: new Uint8Array(), output: null }); } };
}

// The viewer's module, loaded once from the page's own text.
let viewerFactory = null;
function loadViewer(p) {
  if (viewerFactory !== null) return Promise.resolve(viewerFactory);
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(new Blob([atob(p.module)], { type: 'text/javascript' }));
    const script = document.createElement('script');
    script.src = url;
    script.onload = () => { URL.revokeObjectURL(url); viewerFactory = globalThis['create_' + p.name]; resolve(viewerFactory); };
    script.onerror = () => reject(new Error('the viewer could not be loaded'));
    document.head.appendChild(script);
  });
}

// The keys of the screen as the window's key translation gives them
// (graphics/sdl_keys.h): a typed character as its code below 256, Enter,
// Escape, Backspace and Tab as control characters, Ctrl with a letter as
// its control character, the arrows, function and editing keys as 0 and
// their key code; Ctrl-C and Ctrl-Break are the interrupt (-1).
const keyCodes = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
};
function keyCharacters(event) {
  const key = event.key;
  if (event.ctrlKey && (key === 'c' || key === 'C' || key === 'Pause' || key === 'Cancel')) return [-1];
  if (event.ctrlKey && /^[a-zA-Z]$/.test(key)) return [key.toLowerCase().charCodeAt(0) - 96];
  if (key === 'Enter') return [13];
  if (key === 'Escape') return [27];
  if (key === 'Backspace') return [8];
  if (key === 'Tab') return [9];
  if (key in keyCodes) return [0, keyCodes[key]];
  if ([...key].length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
    const code = key.codePointAt(0);
    return code < 256 ? [code] : [];
  }
  return null;
}

// The largest whole number of the device's pixels per cell that fits the
// page's width (at least 1), so that each cell stays a crisp square.
function scaleScreen() {
  const canvas = $('screen');
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min($('screen-box').clientWidth || 640, window.innerWidth) * ratio;
  const roomHigh = window.innerHeight * 0.8 * ratio;
  const scale = Math.max(1, Math.floor(Math.min(room / 640, roomHigh / 480)));
  canvas.style.width = `${(640 * scale) / ratio}px`;
  canvas.style.height = `${(480 * scale) / ratio}px`;
}

function runViewer(p) {
  const keys = [];
  const screen = {
    canvas: $('screen'),
    keys,
    onWaiting: (waiting) => {
      $('progress').textContent = waiting ? 'At the step limit: press any key on the screen to end the run.' : '';
    },
  };
  globalThis.sevenProgramsScreen = screen;
  const stdout = [];
  const stderr = [];
  let done = false;
  const end = (status, module) => {
    if (done) return;
    done = true;
    let output = null;
    try { output = module ? module.FS.readFile('/run/' + p.output) : null; } catch (error) { output = null; }
    $('screen').onkeydown = null;
    finish({ status, stdout: new Uint8Array(stdout), stderr: new Uint8Array(stderr), output });
  };
  const input = state.input.slice();
  $('screen').onkeydown = (event) => {
    const characters = keyCharacters(event);
    if (characters === null) return;
    event.preventDefault();
    keys.push(...characters);
  };
  scaleScreen();
  $('screen').focus();
  let module = null;
  loadViewer(p).then((factory) => factory({
    wasmBinary: bytesOf(p.wasm),
    noInitialRun: true,
    preRun: [(m) => m.FS.init(null, (b) => { if (b !== null) stdout.push(b); }, (b) => { if (b !== null) stderr.push(b); })],
    onExit: (code) => end(code, module),
    print: () => {},
    printErr: () => {},
  })).then((m) => {
    module = m;
    m.FS.mkdir('/run');
    m.FS.chdir('/run');
    m.FS.writeFile(p.input, input);
    try { m.callMain([]); } catch (error) { if (!done) throw error; }
  });
  return { stop: () => keys.push(-1) };
}

function run() {
  const p = state.program;
  if (state.input === null || state.running !== null) return;
  clearResult();
  setStatus('running…');
  $('run').disabled = true;
  $('stop').disabled = false;
  state.running = p.window ? runViewer(p) : runConsole(p);
}

function download() {
  if (state.output === null) return;
  const url = URL.createObjectURL(new Blob([state.output], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = state.program.output;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function takeFile(file) {
  file.arrayBuffer().then((buffer) => setInput(new Uint8Array(buffer), `the file ${file.name}`));
}

for (const p of data.programs) {
  const option = document.createElement('option');
  option.value = p.name;
  option.textContent = p.name;
  $('program').appendChild(option);
}
$('program').onchange = () => choose($('program').value);
$('example').onclick = () => setInput(bytesOf(state.program.example), "the program's example");
$('use-typed').onclick = () => setInput(typedBytes($('typed').value), 'typed here');
$('file').onchange = () => { if ($('file').files.length > 0) takeFile($('file').files[0]); $('file').value = ''; };
$('run').onclick = run;
$('stop').onclick = () => { if (state.running !== null) state.running.stop(); };
$('download').onclick = download;
document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  if (event.dataTransfer.files.length > 0) takeFile(event.dataTransfer.files[0]);
});
window.addEventListener('resize', () => { if (!$('screen-box').hidden) scaleScreen(); });
for (const licence of data.licences) {
  const h = document.createElement('h3');
  h.textContent = licence.name;
  const pre = document.createElement('pre');
  pre.textContent = licence.text;
  $('licences').append(h, pre);
}
choose(data.programs[0].name);
