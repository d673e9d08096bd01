// page_scenarios.js: what the page's tests do in every browser, shared by
// the puppeteer tests of Chromium and Firefox (page_test.js) and the
// WebDriver test of WebKit (page_webkit_test.js).
//
// A test hands in its browser as an object with five calls, each
// returning a promise:
//   evaluate(fn, ...args)   fn's value, run in the page with args (both
//                           plain data)
//   click(selector)         the element clicked
//   select(selector, value) the option chosen in a <select>, as a person
//                           chooses it (a change event follows)
//   press(selector, key)    the key (a KeyboardEvent key name) pressed with
//                           the element focused
//   pause(ms)               a wait
// The page's own element ids appear only in pageOf below: the scenarios
// and the tests go through its named steps.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// The page's controls and parts, for the steps below and for a test's
// own driver (a puppeteer tap, a file chosen, a clip of a screenshot).
const controls = {
  program: '#program', summary: '#summary', example: '#example', chooseFile: '#choose-file', file: '#file',
  typed: '#typed', inputState: '#input-state', lineEndNote: '#line-end-note', lineEndText: '#line-end-text',
  convert: '#convert', linkNote: '#link-note', run: '#run', stop: '#stop', pace: '#pace',
  progress: '#progress', screenBox: '#screen-box', screenFrame: '#screen-frame', screen: '#screen',
  screenLegend: '#screen-legend', legendSteps: '#legend-steps', legendCells: '#legend-cells',
  legendText: '#legend-text', keyQ: '#key-q', keyOther: '#key-other', result: '#result-section',
  status: '#status', output: '#output', stdout: '#stdout', stderr: '#stderr', download: '#download',
  manualBox: '#manual-box', manualSummary: '#manual-box summary', manualChoice: '#manual-choice',
  manual: '#manual',
};

// The page's steps as a person takes them, on browser.
function pageOf(browser) {
  const text = (name) => browser.evaluate((s) => document.querySelector(s).textContent, controls[name]);
  const page = {
    // The selectors of the page's controls and parts, by name.
    controls,
    // The status shown: "none yet", "running…" or the exit status.
    status: () => text('status'),
    // The progress line, or the viewer's word that it waits at its limit.
    progress: () => text('progress'),
    // The input's bytes as the address holds them (base64url), or null
    // when the address holds none.
    async inputBytes() {
      const hash = await page.hash();
      const m = /[#&]input=([A-Za-z0-9_-]*)/.exec(hash);
      return m === null ? null : Buffer.from(m[1].replace(/-/g, '+').replace(/_/g, '/'), 'base64');
    },
    // The input's text as the page will give it to the program (from the
    // address), or null.
    async input() {
      const bytes = await page.inputBytes();
      return bytes === null ? null : latin1(bytes);
    },
    // The address's # part, and the whole address.
    hash: () => browser.evaluate(() => location.hash),
    href: () => browser.evaluate(() => location.href),
    // What the page shows of the last run.
    async result() {
      return { status: await page.status(), output: await text('output'), stdout: await text('stdout'),
        stderr: await text('stderr') };
    },
    // The page's title and the text of its body.
    heading: () => browser.evaluate(() => document.title + '\n' + document.body.innerText),
    // The page's Content-Security-Policy.
    policy: () => browser.evaluate(() =>
      document.querySelector('meta[http-equiv="Content-Security-Policy"]').content),
    choose: (program) => browser.select(controls.program, program),
    // The program chosen, and the account of it shown.
    program: () => browser.evaluate((s) => document.querySelector(s).value, controls.program),
    summary: () => text('summary'),
    loadExample: () => browser.click(controls.example),
    // The text typed into the editor (an input event, as typing gives),
    // which the page takes as the input.
    give: (typed) => browser.evaluate((s, t) => {
      const field = document.querySelector(s);
      field.value = t;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }, controls.typed, typed),
    // The editor's text, and what the page says of the input's source.
    typed: () => browser.evaluate((s) => document.querySelector(s).value, controls.typed),
    inputState: () => text('inputState'),
    typedField: controls.typed,
    // The note on LF line ends, or null while it is hidden; its button.
    lineEndNote: () => browser.evaluate((box, s) =>
      (document.querySelector(box).hidden ? null : document.querySelector(s).textContent),
    controls.lineEndNote, controls.lineEndText),
    convertLineEnds: () => browser.click(controls.convert),
    // The note on the address (a link it could not take, an input too
    // long for it), or null while it is hidden.
    linkNote: () => browser.evaluate((s) => {
      const note = document.querySelector(s);
      return note.hidden ? null : note.textContent;
    }, controls.linkNote),
    // termite_view's pace: choose one (steps a second, "0" full speed),
    // and the one chosen with those offered.
    pace: (value) => browser.select(controls.pace, value),
    paces: () => browser.evaluate((s) => ({ value: document.querySelector(s).value,
      options: Array.from(document.querySelectorAll(`${s} option`), (o) => o.value) }), controls.pace),
    run: () => browser.click(controls.run),
    stop: () => browser.click(controls.stop),
    // The viewer's two key buttons: q, and another key.
    keyQ: () => browser.click(controls.keyQ),
    keyOther: () => browser.click(controls.keyOther),
    // The manual's box opened or closed, and whether it is open now.
    async toggleManual() {
      await browser.click(controls.manualSummary);
      return browser.evaluate((s) => document.querySelector(s).open, controls.manualBox);
    },
    // The manuals offered, one chosen, and the one shown: its text and
    // shape (header and footer rows, section headings, links).
    manuals: () => browser.evaluate((s) => Array.from(document.querySelectorAll(`${s} option`), (o) => o.value),
      controls.manualChoice),
    chooseManual: (name) => browser.select(controls.manualChoice, name),
    manualText: () => text('manual'),
    manualShape: () => browser.evaluate((s) => {
      const m = document.querySelector(s);
      return { head: m.querySelectorAll('table.head, table.foot').length, headings: m.querySelectorAll('h3').length,
        links: m.querySelectorAll('a[href]').length };
    }, controls.manual),
    // A key pressed on the viewer's screen.
    pressOnScreen: (key) => browser.press(controls.screen, key),
    screen: controls.screen,
    // Where a control or part is in the window (CSS pixels).
    rect: (name) => browser.evaluate((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    }, controls[name]),
    // Whether the focus is on the control.
    focused: (name) => browser.evaluate((s) => document.activeElement === document.querySelector(s), controls[name]),
    // The viewer's screen as shown: the frame's size in CSS pixels and the
    // device pixels per screen pixel.
    screenScale: () => browser.evaluate((f, c) => {
      const frame = document.querySelector(f).getBoundingClientRect();
      const canvas = document.querySelector(c).getBoundingClientRect();
      return { width: frame.width, right: frame.right, device: (canvas.width / 640) * devicePixelRatio,
        window: document.documentElement.clientWidth };
    }, controls.screenFrame, controls.screen),
    // Whether the page names the viewer's two counters (steps, set cells)
    // beside the screen, in the legend or in its line of text.
    countersNamed: () => browser.evaluate((legend, steps, cells, line) => {
      const shown = (s) => !document.querySelector(s).closest('[hidden]');
      const says = (s, word) => word.test(document.querySelector(s).textContent);
      return (shown(legend) && says(steps, /steps/) && says(cells, /set cells/)) ||
             (shown(line) && says(line, /steps/) && says(line, /set cells/));
    }, controls.screenLegend, controls.legendSteps, controls.legendCells, controls.legendText),
    // The run's end: the status once it is no longer "running…".
    async waitDone(timeout = 60000) {
      for (const end = Date.now() + timeout; Date.now() < end; await browser.pause(50)) {
        const s = await page.status();
        if (s !== 'running…' && s !== 'none yet') return s;
      }
      throw new Error(`no end of the run in ${timeout} ms`);
    },
    // Waits until the progress line matches pattern and returns it.
    async waitProgress(pattern, timeout = 20000) {
      for (const end = Date.now() + timeout; Date.now() < end; await browser.pause(50)) {
        const p = await page.progress();
        if (pattern.test(p)) return p;
      }
      throw new Error(`no progress line like ${pattern} in ${timeout} ms`);
    },
    // The bytes and the name that the Download button hands to the
    // browser; the browser's own download is left out (headless, it would
    // wait).
    async download() {
      await browser.evaluate(() => {
        window.lastDownload = null;
        const create = URL.createObjectURL;
        URL.createObjectURL = (blob) => { window.lastBlob = blob; return create(blob); };
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
          window.lastName = this.download;
          window.lastBlob.arrayBuffer().then((b) => { window.lastDownload = Array.from(new Uint8Array(b)); });
          HTMLAnchorElement.prototype.click = click;
          URL.createObjectURL = create;
        };
      });
      await browser.click(controls.download);
      for (const end = Date.now() + 10000; Date.now() < end; await browser.pause(50)) {
        const file = await browser.evaluate(() =>
          (window.lastDownload === null ? null : { name: window.lastName, bytes: window.lastDownload }));
        if (file !== null) return file;
      }
      throw new Error('no download');
    },
    // The viewer's canvas as one character a cell, the cell's colour
    // number through the palette (255 for a colour outside it).
    canvas: () => browser.evaluate((s) => {
      const canvas = document.querySelector(s);
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
      const index = new Map(palette.map((rgb, i) => [rgb, i]));
      const cells = new Array(data.length / 4);
      for (let i = 0; i < data.length; i += 4) {
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        cells[i / 4] = String.fromCharCode(index.has(rgb) ? index.get(rgb) : 255);
      }
      return cells.join('');
    }, controls.screen),
    // The set cells (white) of the 250 x 250 world on the canvas.
    setCells: () => browser.evaluate((s) => {
      const d = document.querySelector(s).getContext('2d').getImageData(1, 1, 250, 250).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255;
      return n;
    }, controls.screen),
  };
  return page;
}

// Prints one line a check, "ok: BROWSER: what" or "FAILED: ...", and
// counts the failures.
function checker(browserName) {
  const result = {
    failures: 0,
    check(ok, what, detail = '') {
      console.log(`${ok ? 'ok' : 'FAILED'}: ${browserName}: ${what}${ok || !detail ? '' : ': ' + detail}`);
      if (!ok) result.failures++;
    },
  };
  return result;
}

// What the program under node (BUILD/bin, web/node/run.js) leaves on input
// (bytes) in a fresh folder.
function nodeRun(source, build, program, inputName, input) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  fs.writeFileSync(path.join(dir, inputName), input);
  let status = 0, stdout = Buffer.alloc(0), stderr = Buffer.alloc(0);
  try {
    stdout = execFileSync('node', [path.join(source, 'web/node/run.js'),
      path.join(build, 'bin', program)], { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    status = error.status;
    stdout = error.stdout;
    stderr = error.stderr;
  }
  fs.rmSync(dir, { recursive: true });
  return { status, stdout: latin1(stdout), stderr: latin1(stderr) };
}

// The recording screen's last picture of termite_view on the example
// (BUILD/tests/recorded_picture.js), one byte a cell.
function recordedPicture(source, build) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  fs.copyFileSync(path.join(source, 'examples', 'termite_view', 'Termiit.in'), path.join(dir, 'Termiit.in'));
  const recorded = execFileSync('node', [path.join(source, 'web/node/run.js'), '--main-thread', path.join(build, 'tests', 'recorded_picture.js')],
    { cwd: dir, maxBuffer: 1 << 24 });
  fs.rmSync(dir, { recursive: true });
  return recorded;
}

// Waits until the canvas stays the same for a while (the viewer waits at
// its step limit) and returns it, or null.
async function stillCanvas(page, browser) {
  let last = null;
  for (let i = 0; i < 600; i++) {
    const now = await page.canvas();
    if (now === last) return now;
    last = now;
    await browser.pause(300);
  }
  return null;
}

// The page's policy and heading: no network, the version shown.
async function checkHeading(page, { check }) {
  const csp = await page.policy();
  check(/default-src 'none'/.test(csp) && /connect-src 'none'/.test(csp), 'the policy allows no network', csp);
  const shown = await page.heading();
  check(!shown.includes('{{') && /^seven-programs \d+\.\d+\.\d+\n/.test(shown),
    'the title and heading show the version', shown.slice(0, 200));
}

// Every program's example through the page: the output shown and
// downloaded byte for byte under the output's own name; termite_view run
// to its end at the page's default pace, its last canvas the recording screen's last picture pixel
// for pixel, and a key at its step limit ending it.
async function checkExamples(page, browser, { check }, source, build) {
  const programs = fs.readdirSync(path.join(source, 'examples')).sort();
  for (const program of programs) {
    const dir = path.join(source, 'examples', program);
    const expectedName = fs.readdirSync(dir).find((f) => f.startsWith('expected-'));
    const outputName = expectedName.slice('expected-'.length);
    const expected = fs.readFileSync(path.join(dir, expectedName));
    await page.choose(program);
    await page.loadExample();
    await page.run();
    if (program === 'termite_view') {
      // At the page's own pace (the example's 20,000 steps take about
      // 10 s at its default one), as a person sees it.
      await page.waitProgress(/step limit/, 120000);
      const picture = await stillCanvas(page, browser);
      const recorded = recordedPicture(source, build);
      let differ = 0;
      for (let i = 0; i < recorded.length; i++) if (picture === null || picture.charCodeAt(i) !== recorded[i]) differ++;
      check(picture !== null && differ === 0, "termite_view's last canvas equals the recording screen's last picture",
        `${differ} of ${recorded.length} cells differ`);
      check((await page.status()) === 'running…' && /step limit/.test(await page.progress()),
        'termite_view waits at its step limit and the page says so');
      await page.pressOnScreen('x');
    }
    const status = await page.waitDone();
    const shown = (await page.result()).output;
    check(status === '0' && shown === latin1(expected), `${program}: the example's output shown`,
      `status ${status}, ${JSON.stringify(shown)}`);
    const file = await page.download();
    check(file.name === outputName && latin1(file.bytes) === latin1(expected),
      `${program}: the example's output downloaded as ${outputName}`, `${file.name}: ${JSON.stringify(latin1(file.bytes))}`);
  }
}

// A failing input: the page shows the status, report and explanation that
// the program gives under node.
async function checkFailingInputs(page, { check }, source, build) {
  for (const [program, inputName, input] of [['poly_mul', 'input.txt', '1x2+y\r\n'],
                                              ['termite_count', 'input.txt', '1 2 3\r\n1 1 E\r\n'],
                                              ['call_cost', 'input.txt', 'abc\n']]) {
    await page.choose(program);
    await page.give(input);
    const typed = input.replace(/\r\n|\r|\n/g, '\r\n');
    await page.run();
    await page.waitDone();
    const shown = await page.result();
    const want = nodeRun(source, build, program, inputName, Buffer.from(typed, 'latin1'));
    check(shown.status === String(want.status) && shown.stdout === want.stdout && shown.stderr === want.stderr &&
          want.status !== 0,
      `${program}: a failing input shows its status, report and explanation`,
      `page ${JSON.stringify(shown)}, node ${JSON.stringify(want)}`);
  }
}

module.exports = { pageOf, controls, checker, nodeRun, latin1, stillCanvas, checkHeading, checkExamples, checkFailingInputs };
