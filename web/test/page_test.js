// page_test.js BROWSER PAGE SOURCE_DIR BUILD_DIR: the page
// (seven-programs.html) opened from file:// in headless BROWSER (chromium
// or firefox, Debian's, driven by puppeteer-core), as a person uses it:
// every program's example run through the page gives the expected output
// byte for byte (the bytes shown and the bytes handed to the download, under
// the output's own name); typed text is saved with CR LF line ends; a
// failing input shows the same status, report and explanation as the
// program under node (BUILD_DIR/bin, web/node/run.js); termite_view's last
// canvas equals the recording screen's last picture
// (BUILD_DIR/tests/recorded_picture.js) pixel for pixel, a key at its step
// limit ends it, q stops a long run and Ctrl-C ends it with 255; Stop ends
// a long termite_count run with 255 after its progress line showed, and
// the page answers clicks meanwhile; the checks of page_use.js (layout,
// editor, address, manuals, pace, touch, accessibility), with screenshots
// in BUILD_DIR/page-screenshots/; and no request leaves the page.
// Prints one line a check and ends with status 0 when every check passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const use = require('./page_use.js');

const [browserName, pagePath, sourceArg, buildArg] = process.argv.slice(2);
const source = path.resolve(sourceArg);
const build = path.resolve(buildArg);
const pageUrl = 'file://' + path.resolve(pagePath);
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${browserName}: ${what}${ok || !detail ? '' : ': ' + detail}`);
  if (!ok) failures++;
}

// What the program under node leaves on input (bytes) in a fresh folder.
function nodeRun(program, inputName, input) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  fs.writeFileSync(path.join(dir, inputName), input);
  let status = 0, stdout = Buffer.alloc(0), stderr = Buffer.alloc(0);
  try {
    stdout = execFileSync('node', ['--no-experimental-fetch', path.join(source, 'web/node/run.js'),
      path.join(build, 'bin', program)], { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    status = error.status;
    stdout = error.stdout;
    stderr = error.stderr;
  }
  fs.rmSync(dir, { recursive: true });
  return { status, stdout: latin1(stdout), stderr: latin1(stderr) };
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'page-browser-'));
  if (browserName === 'chromium') {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps',
      '--allow-file-access-from-files'];
    // Chromium refuses to start as root with its sandbox; the tests' users
    // are not root, and keep it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return { profile, browser: await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, userDataDir: profile }) };
  }
  return { profile, browser: await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    userDataDir: profile,
    extraPrefsFirefox: { 'network.dns.disableIPv6': true, 'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false, 'app.update.enabled': false,
      'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false },
  }) };
}

const statusOf = (page) => page.$eval('#status', (e) => e.textContent);
async function waitDone(page, timeout = 60000) {
  await page.waitForFunction(() => {
    const s = document.querySelector('#status').textContent;
    return s !== 'running…' && s !== 'none yet';
  }, { timeout, polling: 50 });
  return statusOf(page);
}

async function choose(page, program) {
  await page.select('#program', program);
}

// Puts text in the input editor as typing does (an input event).
async function typeInput(page, text) {
  await page.evaluate((t) => {
    const typed = document.querySelector('#typed');
    typed.value = t;
    typed.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

// Runs the chosen program on its current input and returns what the page
// shows: status, the output's text, standard output and error.
async function runShown(page) {
  await page.click('#run');
  const status = await waitDone(page);
  return {
    status,
    output: await page.$eval('#output', (e) => e.textContent),
    stdout: await page.$eval('#stdout', (e) => e.textContent),
    stderr: await page.$eval('#stderr', (e) => e.textContent),
  };
}

// The bytes and the name that the Download button hands to the browser.
async function downloaded(page) {
  await page.evaluate(() => {
    window.lastDownload = null;
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.lastBlob = blob; return create(blob); };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      window.lastName = this.download;
      window.lastBlob.arrayBuffer().then((b) => { window.lastDownload = Array.from(new Uint8Array(b)); });
      // The browser's own download is left out: headless, it would wait.
      HTMLAnchorElement.prototype.click = click;
      URL.createObjectURL = create;
    };
  });
  await page.click('#download');
  await page.waitForFunction(() => window.lastDownload !== null, { timeout: 10000 });
  return page.evaluate(() => ({ name: window.lastName, bytes: window.lastDownload }));
}

// The canvas as colour numbers, one a cell, through the palette.
async function canvasPicture(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
    const index = new Map(palette.map((rgb, i) => [rgb, i]));
    const out = [];
    for (let i = 0; i < data.length; i += 4) {
      const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      out.push(index.has(rgb) ? index.get(rgb) : 255);
    }
    return { width: canvas.width, height: canvas.height, cells: out };
  });
}

// Waits until the canvas stays the same for a while (the viewer waits at
// its step limit) and returns it.
async function stillPicture(page) {
  let last = null;
  for (let i = 0; i < 600; i++) {
    const now = JSON.stringify((await canvasPicture(page)).cells);
    if (now === last) return JSON.parse(now);
    last = now;
    await new Promise((r) => setTimeout(r, 300));
  }
  return null;
}

async function main() {
  const programs = fs.readdirSync(path.join(source, 'examples')).sort();
  const { browser, profile } = await launch();
  const seen = [];
  const shots = path.join(build, 'page-screenshots');
  fs.mkdirSync(shots, { recursive: true });
  const ctx = { browser, browserName, pageUrl, source, build, check, shots, requests: 0 };
  // A page whose every request, its workers' included, but the page's own
  // file (with any # part) and the blob: and data: URLs it makes of its
  // own bytes, counts into ctx.requests.
  ctx.newPage = async () => {
    const page = await browser.newPage();
    page.on('request', (request) => {
      const url = request.url();
      if (url.split('#')[0] === pageUrl || url === 'about:blank' || url.startsWith('blob:') || url.startsWith('data:')) return;
      ctx.requests++;
      seen.push(url);
    });
    return page;
  };
  try {
    const page = await ctx.newPage();
    await page.goto(pageUrl, { waitUntil: 'load' });
    // termite_view's arguments, for the runs below that give it some: the
    // page's module starts with globalThis.viewerArgs in place of none.
    await page.evaluate(() => {
      let factory;
      Object.defineProperty(globalThis, 'create_termite_view', {
        configurable: true,
        get: () => factory,
        set: (made) => {
          factory = (options) => made(options).then((m) => {
            const callMain = m.callMain.bind(m);
            m.callMain = (args) => callMain(args.length === 0 && globalThis.viewerArgs ? globalThis.viewerArgs : args);
            return m;
          });
        },
      });
    });
    const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    check(/default-src 'none'/.test(csp) && /connect-src 'none'/.test(csp), 'the policy allows no network', csp);
    // The page's title and heading name the version, with no placeholder left.
    const shown = await page.evaluate(() => document.title + '\n' + document.body.innerText);
    check(!shown.includes('{{') && /^seven-programs \d+\.\d+\.\d+\n/.test(shown),
      'the title and heading show the version', shown.slice(0, 200));

    // Every example, given and downloaded.
    for (const program of programs) {
      const dir = path.join(source, 'examples', program);
      const expectedName = fs.readdirSync(dir).find((f) => f.startsWith('expected-'));
      const outputName = expectedName.slice('expected-'.length);
      const expected = fs.readFileSync(path.join(dir, expectedName));
      await choose(page, program);
      await page.click('#example');
      await page.click('#run');
      if (program === 'termite_view') {
        // The example at the page's own default pace.
        const picture = await stillPicture(page);
        const inputDir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
        fs.copyFileSync(path.join(dir, 'Termiit.in'), path.join(inputDir, 'Termiit.in'));
        const recorded = execFileSync('node', ['--no-experimental-fetch', path.join(build, 'tests', 'recorded_picture.js')],
          { cwd: inputDir, maxBuffer: 1 << 24 });
        fs.rmSync(inputDir, { recursive: true });
        let differ = 0;
        for (let i = 0; i < recorded.length; i++) if (picture === null || picture[i] !== recorded[i]) differ++;
        check(picture !== null && differ === 0, "termite_view's last canvas equals the recording screen's last picture",
          `${differ} of ${recorded.length} cells differ`);
        check((await statusOf(page)) === 'running…' &&
              /step limit/.test(await page.$eval('#progress', (e) => e.textContent)),
              'termite_view waits at its step limit and the page says so');
        await page.focus('#screen');
        await page.keyboard.press('x');
      }
      const status = await waitDone(page);
      const shown = await page.$eval('#output', (e) => e.textContent);
      check(status === '0' && shown === latin1(expected), `${program}: the example's output shown`,
        `status ${status}, ${JSON.stringify(shown)}`);
      const file = await downloaded(page);
      check(file.name === outputName && latin1(file.bytes) === latin1(expected),
        `${program}: the example's output downloaded as ${outputName}`, `${file.name}: ${JSON.stringify(latin1(file.bytes))}`);
    }

    // Typed text: the example typed with plain line ends is saved with CR
    // LF and gives the example's output.
    {
      const dir = path.join(source, 'examples', 'poly_mul');
      const text = fs.readFileSync(path.join(dir, 'input.txt'), 'latin1');
      await choose(page, 'poly_mul');
      await page.focus('#typed');
      await page.keyboard.type(text.replace(/\r\n/g, '\n').replace(/\n$/, ''));
      await page.keyboard.press('Enter');
      const hash = await page.evaluate(() => location.hash);
      const input = latin1(Buffer.from(/input=([\w-]*)/.exec(hash)[1].replace(/-/g, '+').replace(/_/g, '/'), 'base64'));
      check(input === text, 'typed text is saved with CR LF line ends', JSON.stringify(input));
      const shown = await runShown(page);
      check(shown.status === '0' && shown.output === fs.readFileSync(path.join(dir, 'expected-output.txt'), 'latin1'),
        'typed text runs as the example', JSON.stringify(shown));
    }

    // A failing input: the page shows what the program under node gives.
    for (const [program, inputName, input] of [['poly_mul', 'input.txt', '1x2+y\r\n'],
                                                ['termite_count', 'input.txt', '1 2 3\r\n1 1 E\r\n'],
                                                ['call_cost', 'input.txt', 'abc\n']]) {
      await choose(page, program);
      await typeInput(page, input);
      const typed = input.replace(/\r\n|\r|\n/g, '\r\n');
      const shown = await runShown(page);
      const want = nodeRun(program, inputName, Buffer.from(typed, 'latin1'));
      check(shown.status === String(want.status) && shown.stdout === want.stdout && shown.stderr === want.stderr &&
            want.status !== 0,
        `${program}: a failing input shows its status, report and explanation`,
        `page ${JSON.stringify(shown)}, node ${JSON.stringify(want)}`);
    }

    // A long termite_count run: the progress line shows, the page answers
    // meanwhile, Stop ends the run with 255.
    {
      const lines = ['100 250 2147483647'];
      for (let i = 0; i < 100; i++) lines.push(`${(i * 37) % 250 + 1} ${(i * 91) % 250 + 1} ${'NOSW'[i % 4]}`);
      await choose(page, 'termite_count');
      await typeInput(page, lines.join('\n') + '\n');
      await page.click('#run');
      await page.waitForFunction(() => /steps/.test(document.querySelector('#progress').textContent), { timeout: 20000 });
      const progress = await page.$eval('#progress', (e) => e.textContent);
      check(/^termite_count: \d+% \d+\/2147483647 steps, .* moves\/s, .* left$/.test(progress),
        'a long run shows the progress line', progress);
      const before = Date.now();
      await page.click('#manual-box summary');
      const answered = await page.$eval('#manual-box', (e) => e.open);
      check(answered && Date.now() - before < 2000, 'the page answers a click during a long run');
      await page.click('#stop');
      const status = await waitDone(page);
      const output = await page.$eval('#output', (e) => e.textContent);
      const progressAfter = await page.$eval('#progress', (e) => e.textContent);
      check(status === '255' && /not written/.test(output) && progressAfter === '',
        'Stop ends a long run with 255, no output, the line erased', `${status} ${output} ${progressAfter}`);
    }

    // termite_view: q stops a long run, and Ctrl-C ends one with 255.
    for (const [keys, want] of [[['q'], '0'], [['Control', 'c'], '255']]) {
      await choose(page, 'termite_view');
      await typeInput(page, '4 250 2000000000\n115 125 N\n135 125 S\n125 115 O\n125 135 W\n');
      await page.click('#run');
      await new Promise((r) => setTimeout(r, 1500));
      check((await statusOf(page)) === 'running…', `termite_view runs on until ${keys.join('-')}`);
      await page.focus('#screen');
      if (keys.length === 1) {
        await page.keyboard.press(keys[0]);
      } else {
        await page.keyboard.down(keys[0]);
        await page.keyboard.press(keys[1]);
        await page.keyboard.up(keys[0]);
      }
      const status = await waitDone(page, 20000);
      const output = await page.$eval('#output', (e) => e.textContent);
      check(status === want && (want === '255' ? /not written/.test(output) : /^\d+ \d+\r\n$/.test(output)),
        `termite_view: ${keys.join('-')} ends the run with ${want}`, `${status} ${JSON.stringify(output)}`);
    }
    // termite_view --steps-per-second=N: the canvas shows the start
    // picture before step 1, a run seen part-way holds fewer set cells than
    // at its end, and the result is that of the run without the option; a
    // bad value is a usage error with status 2.
    {
      const setCells = (picture) => {
        let n = 0;
        for (let y = 1; y <= 250; y++) for (let x = 1; x <= 250; x++) n += picture.cells[y * picture.width + x] === 15;
        return n;
      };
      const lines = ['10 250 6000'];
      for (let i = 0; i < 10; i++) lines.push(`${(37 * i + 11) % 250 + 1} ${(91 * i + 5) % 250 + 1} ${'NOSW'[i % 4]}`);
      await choose(page, 'termite_view');
      await typeInput(page, lines.join('\n') + '\n');
      const unpaced = await (async () => {
        await page.evaluate(() => { globalThis.viewerArgs = null; });
        await page.select('#pace', '0');
        await page.click('#run');
        await stillPicture(page);
        await page.focus('#screen');
        await page.keyboard.press('x');
        await waitDone(page);
        return page.$eval('#output', (e) => e.textContent);
      })();
      // The page's pace control gives the option.
      await page.select('#pace', '2000');
      // The first picture that the program puts on the canvas, taken in
      // the page as it is put there (a poll of the canvas can miss it: the
      // next one follows a frame later): the pixels it lights and when.
      await page.evaluate(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        window.firstPicture = null;
        CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
          if (window.firstPicture === null) {
            let lit = 0;
            const d = image.data;
            for (let i = 0; i < d.length; i += 4) if (d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 0) lit++;
            window.firstPicture = { lit, after: performance.now() - window.runClicked };
            CanvasRenderingContext2D.prototype.putImageData = put;
          }
          return put.call(this, image, ...rest);
        };
        window.runClicked = performance.now();
      });
      const start = Date.now();
      await page.click('#run');
      const first = await page.waitForFunction(() => window.firstPicture, { timeout: 10000, polling: 10 })
        .then((handle) => handle.jsonValue());
      check(first.after < 1000 && first.lit === 0,
        'termite_view: a paced run shows the start picture, all black, before its first step',
        `${first.lit} pixels lit, ${Math.round(first.after)} ms after Run`);
      await new Promise((r) => setTimeout(r, Math.max(0, 1500 - (Date.now() - start))));
      const partWay = setCells(await canvasPicture(page));
      const running = await statusOf(page);
      const last = await stillPicture(page);
      const took = Date.now() - start;
      const final = last === null ? 0 : setCells({ width: 640, cells: last });
      check(running === 'running…' && partWay > 0 && partWay < final && took >= 3000,
        'termite_view: 6000 steps at 2000 a second take 3 s or more, and part-way fewer cells are set',
        `${partWay} then ${final} cells, ${took} ms, ${running}`);
      await page.focus('#screen');
      await page.keyboard.press('x');
      const status = await waitDone(page);
      const output = await page.$eval('#output', (e) => e.textContent);
      check(status === '0' && output === unpaced && /^\d+ \d+\r\n$/.test(output),
        'termite_view: the paced run gives the output of the run without the option', `${status} ${JSON.stringify(output)} ${JSON.stringify(unpaced)}`);
      // A value the page does not offer, in place of the page's none.
      await page.select('#pace', '0');
      await page.evaluate(() => { globalThis.viewerArgs = ['--steps-per-second=0']; });
      const bad = await runShown(page);
      check(bad.status === '2' && bad.stdout === '' &&
            bad.stderr === 'termite_view: --steps-per-second="0": the value is not a whole number from 1 to 1000000000\n',
        'termite_view: a bad pace is a usage error with status 2', JSON.stringify(bad));
      await page.evaluate(() => { globalThis.viewerArgs = null; });
    }
    await page.close();

    // How the page is used (page_use.js); touch in Chromium, whose
    // puppeteer emulates a touch screen.
    const parts = ['layout', 'controls', 'editor', 'address', 'manuals', 'pace', 'accessibility'];
    if (browserName === 'chromium') parts.push('touch');
    for (const part of (process.env.PAGE_PARTS || parts.join(' ')).split(' ')) {
      try {
        await use[part](ctx);
      } catch (error) {
        check(false, `${part}`, error.stack || String(error));
      }
    }
    check(ctx.requests === 0, 'no request left the page', seen.join(' '));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(`FAILED: ${browserName}: ${error.stack || error}`); process.exit(1); });
