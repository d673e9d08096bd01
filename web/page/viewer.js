// termite_view in the page: its screen (the canvas that the program draws,
// graphics/web_screen.cc), scaled to the room it has; the keys of the
// keyboard, of a tap on the screen and of the two key buttons; and the
// pace, handed to the program as its --steps-per-second option.

// The paces offered, in steps a second; 0 is the program's own full speed
// (no option). The default lets a first-time user watch the example's
// 20,000 steps grow for ten seconds, the counters moving on 20 times a
// second, and still see the end without waiting long.
const paces = [0, 100, 500, 1000, 2000, 5000, 20000, 100000];
const defaultPace = 2000;

// The part of the screen that the program uses: the field (cells 1 to 250
// at most) and the counter box to its right (x 300 to 400, y 20 to 80).
const usedWidth = 401;
const usedHeight = 251;
// The counters' rows: steps at y 40, set cells at y 60, each a line of
// the screen's 8-pixel font.
const counterRows = [44, 64];

function fillPaces() {
  for (const pace of paces) {
    const option = document.createElement('option');
    option.value = String(pace);
    option.textContent = pace === 0 ? 'full speed (the program\u2019s own)' : `${pace.toLocaleString('en')} steps a second`;
    $('pace').appendChild(option);
  }
  $('pace').value = String(defaultPace);
}

// The program's arguments for the chosen pace.
function paceArguments() {
  const pace = Number($('pace').value);
  return pace === 0 ? [] : [`--steps-per-second=${pace}`];
}

// Scales the canvas so that its used part fills the width it has: a whole
// number of device pixels per screen pixel where that is at least 300 CSS
// pixels wide and fits, else the width there is, nearest-neighbour. The
// rest of the canvas stays outside the frame.
function scaleScreen() {
  const canvas = $('screen');
  const ratio = window.devicePixelRatio || 1;
  const box = $('screen-box');
  const room = Math.max(100, Math.min(box.clientWidth || 640, document.documentElement.clientWidth - 16));
  const legendRoom = 96;
  const high = Math.max(200, window.innerHeight * 0.6);
  let scale = 0;
  for (const room_ of [room - legendRoom, room]) {
    const whole = Math.floor(Math.min(room_ * ratio / usedWidth, high * ratio / usedHeight));
    if (whole >= 1 && (whole * usedWidth) / ratio >= 300) {
      scale = whole / ratio;
      break;
    }
  }
  if (scale === 0) scale = Math.min(room, 640) / usedWidth;
  canvas.style.width = `${640 * scale}px`;
  canvas.style.height = `${480 * scale}px`;
  $('screen-frame').style.width = `${usedWidth * scale}px`;
  $('screen-frame').style.height = `${usedHeight * scale}px`;
  // The counters' names stand beside them where there is room, else the
  // line under the screen names them.
  const beside = room - usedWidth * scale >= legendRoom;
  $('screen-legend').hidden = !beside;
  $('legend-text').hidden = beside;
  $('legend-steps').style.top = `${counterRows[0] * scale}px`;
  $('legend-cells').style.top = `${counterRows[1] * scale}px`;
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
// The keys that type no character, by their names here, and the code
// that follows their 0 (graphics/extended_keys.def, make_page.js).
const keyCodes = data.extendedKeys;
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

// The key a tap on the screen and the "another key" button send: a space,
// which is no q, so it ends the wait at the step limit and nothing else.
const otherKey = 32;
const qKey = 113;

// The key input of the running viewer, or null.
let viewerKeys = null;

function setKeyButtons(enabled) {
  $('key-q').disabled = !enabled;
  $('key-other').disabled = !enabled;
}

function sendKey(code) {
  if (viewerKeys !== null) viewerKeys.push(code);
}

// Called when any run ends.
function viewerEnded() {
  viewerKeys = null;
  setKeyButtons(false);
  $('screen').onkeydown = null;
}

function runViewer(p) {
  const keys = [];
  const screen = {
    canvas: $('screen'),
    keys,
    onWaiting: (waiting) => {
      $('progress').textContent = waiting
        ? 'At the step limit: press any key on the screen, tap it, or press "Send another key" to end the run.' : '';
    },
  };
  sevenPrograms.screen = screen;
  viewerKeys = keys;
  setKeyButtons(true);
  const stdout = [];
  const stderr = [];
  let done = false;
  const end = (status, module) => {
    if (done) return;
    done = true;
    let output = null;
    try { output = module ? module.FS.readFile('/run/' + p.output) : null; } catch (error) { output = null; }
    finish({ status, stdout: new Uint8Array(stdout), stderr: new Uint8Array(stderr), output });
  };
  const input = state.input.slice();
  const args = paceArguments();
  $('screen').onkeydown = (event) => {
    const characters = keyCharacters(event);
    if (characters === null) return;
    event.preventDefault();
    event.stopPropagation();
    keys.push(...characters);
  };
  scaleScreen();
  $('screen').focus();
  loadViewer(p).then((factory) => startProgram(factory, {
    wasm: bytesOf(p.wasm),
    inputName: p.input,
    input,
    args,
    onStdout: (b) => stdout.push(b),
    onStderr: (b) => stderr.push(b),
    onExit: end,
  }));
  return { stop: () => keys.push(-1) };
}

// A tap (a touch or a pen, not a mouse, whose click only gives the screen
// the keyboard) on the screen is a key.
function screenPointer(event) {
  if (event.pointerType === 'mouse' || viewerKeys === null) return;
  event.preventDefault();
  $('screen').focus();
  sendKey(otherKey);
}
