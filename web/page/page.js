// The page's own script: picks a program and its input, runs the program
// (a console program in a worker, termite_view on this thread with the
// canvas as its screen) and shows what the run left, as the program wrote
// it. Everything it runs is inside the page (make_page.js): nothing is
// fetched. make_page.js puts this file first and the page's other scripts
// behind it, in one script: input.js (the editor), viewer.js (the
// viewer's screen, keys and pace), address.js (the address's # part),
// manual.js (the manuals) and start.js, which wires the page up.
'use strict';

const data = JSON.parse(document.getElementById('data').textContent);
const $ = (id) => document.getElementById(id);
const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
// Bytes as text: each byte as the character of that code, so nothing is
// lost or changed; CR and LF stay as they are.
const textOf = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');

const state = {
  program: null,  // the chosen entry of data.programs
  input: null,    // the input's bytes, null before any input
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

function clearResult() {
  state.output = null;
  setStatus('none yet');
  for (const id of ['output', 'stdout', 'stderr', 'progress']) $(id).textContent = '';
  $('download').disabled = true;
}

// The one-line purpose and the account of input and output, both from the
// program's manual (make_page.js), as the manual's own markup.
function showSummary(p) {
  const purpose = document.createElement('p');
  purpose.className = 'purpose';
  purpose.textContent = p.purpose;
  const account = document.createElement('p');
  account.innerHTML = p.account;
  $('summary').replaceChildren(purpose, account);
}

function choose(name) {
  state.program = data.programs.find((p) => p.name === name);
  const p = state.program;
  $('program').value = p.name;
  $('input-name').textContent = p.input;
  $('output-name').textContent = p.output;
  $('download').textContent = `Download ${p.output}`;
  showSummary(p);
  $('screen-box').hidden = !p.window;
  $('pace-box').hidden = !p.window;
  showManual(`${p.name}(1)`);
  clearResult();
  setInput(null, '');
  if (p.window) scaleScreen();
}

// The result is in view when a run ends: on a narrow screen, where the
// result stands below the input, the page scrolls to it.
function showResult() {
  if (window.matchMedia('(max-width: 56rem)').matches) {
    $('result-section').scrollIntoView({ block: 'start' });
  }
}

function finish(result) {
  state.running = null;
  $('stop').disabled = true;
  $('pace').disabled = false;
  $('progress').textContent = '';
  setStatus(String(result.status));
  $('stdout').textContent = textOf(result.stdout);
  $('stderr').textContent = terminalText(result.stderr);
  state.output = result.output;
  $('output').textContent = result.output === null ? `(${state.program.output} was not written)` : textOf(result.output);
  $('download').disabled = result.output === null;
  viewerEnded();
  showInput();
  showResult();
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

function run() {
  const p = state.program;
  if (state.input === null || state.running !== null) return;
  clearResult();
  setStatus('running…');
  $('run').disabled = true;
  $('stop').disabled = false;
  // The pace is the program's option: it holds for the whole run.
  $('pace').disabled = true;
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
