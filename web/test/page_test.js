// page_test.js BROWSER PAGE SOURCE_DIR BUILD_DIR: the page
// (seven-programs.html) opened from file:// in headless BROWSER (chromium
// or firefox, Debian's, driven by puppeteer-core), as a person uses it:
// the scenarios every browser runs (page_scenarios.js: every program's
// example byte for byte, shown and downloaded; a failing input as under
// node; termite_view to its end at the page's pace, pixel for pixel
// against the recording screen), and beside them, with the browser's own
// mouse and keyboard: typed text is saved with CR LF line ends; q stops a
// long termite_view run and Ctrl-C ends it with 255; Stop ends a long
// termite_count run with 255 after its progress line showed, and the page
// answers clicks meanwhile; termite_view's pace option (the start picture,
// a run seen part-way, the result unchanged, a bad value); the checks of
// page_use.js (layout, editor, address, manuals, pace, touch,
// accessibility), with screenshots in BUILD_DIR/page-screenshots/; and no
// request leaves the page.
// Prints one line a check and ends with status 0 when every check passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const scenarios = require('./page_scenarios.js');
const use = require('./page_use.js');

const [browserName, pagePath, sourceArg, buildArg] = process.argv.slice(2);
const source = path.resolve(sourceArg);
const build = path.resolve(buildArg);
const pageUrl = 'file://' + path.resolve(pagePath);
const checks = scenarios.checker(browserName);
const check = checks.check;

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

// The browser as the scenarios drive it: puppeteer's own mouse and
// keyboard.
function driven(tab) {
  return {
    evaluate: (fn, ...args) => tab.evaluate(fn, ...args),
    click: (selector) => tab.click(selector),
    select: (selector, value) => tab.select(selector, value).then(() => {}),
    press: async (selector, key) => { await tab.focus(selector); await tab.keyboard.press(key); },
    pause: (ms) => new Promise((r) => setTimeout(r, ms)),
  };
}

async function main() {
  const { browser, profile } = await launch();
  const seen = [];
  const shots = path.join(build, 'page-screenshots');
  fs.mkdirSync(shots, { recursive: true });
  const ctx = { browser, browserName, pageUrl, source, build, check, shots, requests: 0 };
  // A tab whose every request, its workers' included, but the page's own
  // file (with any # part) and the blob: and data: URLs it makes of its
  // own bytes, counts into ctx.requests; and the page's named steps on it.
  ctx.newPage = async () => {
    const tab = await browser.newPage();
    tab.on('request', (request) => {
      const url = request.url();
      if (url.split('#')[0] === pageUrl || url === 'about:blank' || url.startsWith('blob:') || url.startsWith('data:')) return;
      ctx.requests++;
      seen.push(url);
    });
    return { tab, page: scenarios.pageOf(driven(tab)) };
  };
  try {
    const { tab, page } = await ctx.newPage();
    const driver = driven(tab);
    await tab.goto(pageUrl, { waitUntil: 'load' });
    // termite_view's arguments, for the runs below that give it some: the
    // page's module starts with globalThis.viewerArgs in place of none.
    await tab.evaluate(() => {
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
    await scenarios.checkHeading(page, checks);
    await scenarios.checkExamples(page, driver, checks, source, build);

    // Typed text: the example typed with plain line ends is saved with CR
    // LF and gives the example's output.
    {
      const dir = path.join(source, 'examples', 'poly_mul');
      const text = fs.readFileSync(path.join(dir, 'input.txt'), 'latin1');
      await page.choose('poly_mul');
      await tab.focus(page.typedField);
      await tab.keyboard.type(text.replace(/\r\n/g, '\n').replace(/\n$/, ''));
      await tab.keyboard.press('Enter');
      const input = await page.input();
      check(input === text, 'typed text is saved with CR LF line ends', JSON.stringify(input));
      await page.run();
      await page.waitDone();
      const shown = await page.result();
      check(shown.status === '0' && shown.output === fs.readFileSync(path.join(dir, 'expected-output.txt'), 'latin1'),
        'typed text runs as the example', JSON.stringify(shown));
    }

    await scenarios.checkFailingInputs(page, checks, source, build);

    // A long termite_count run: the progress line shows, the page answers
    // meanwhile, Stop ends the run with 255.
    {
      const lines = ['100 250 2147483647'];
      for (let i = 0; i < 100; i++) lines.push(`${(i * 37) % 250 + 1} ${(i * 91) % 250 + 1} ${'NOSW'[i % 4]}`);
      await page.choose('termite_count');
      await page.give(lines.join('\n') + '\n');
      await page.run();
      const progress = await page.waitProgress(/steps/);
      check(/^termite_count: \d+% \d+\/2147483647 steps, .* moves\/s, .* left$/.test(progress),
        'a long run shows the progress line', progress);
      const before = Date.now();
      const answered = await page.toggleManual();
      check(answered && Date.now() - before < 2000, 'the page answers a click during a long run');
      await page.stop();
      const status = await page.waitDone();
      const after = await page.result();
      const progressAfter = await page.progress();
      check(status === '255' && /not written/.test(after.output) && progressAfter === '',
        'Stop ends a long run with 255, no output, the line erased', `${status} ${after.output} ${progressAfter}`);
    }

    // termite_view: q stops a long run, and Ctrl-C ends one with 255.
    for (const [keys, want] of [[['q'], '0'], [['Control', 'c'], '255']]) {
      await page.choose('termite_view');
      await page.give('4 250 2000000000\n115 125 N\n135 125 S\n125 115 O\n125 135 W\n');
      await page.run();
      await driver.pause(1500);
      check((await page.status()) === 'running…', `termite_view runs on until ${keys.join('-')}`);
      await tab.focus(page.screen);
      if (keys.length === 1) {
        await tab.keyboard.press(keys[0]);
      } else {
        await tab.keyboard.down(keys[0]);
        await tab.keyboard.press(keys[1]);
        await tab.keyboard.up(keys[0]);
      }
      const status = await page.waitDone(20000);
      const output = (await page.result()).output;
      check(status === want && (want === '255' ? /not written/.test(output) : /^\d+ \d+\r\n$/.test(output)),
        `termite_view: ${keys.join('-')} ends the run with ${want}`, `${status} ${JSON.stringify(output)}`);
    }

    // termite_view --steps-per-second=N: the canvas shows the start
    // picture before step 1, a run seen part-way holds fewer set cells than
    // at its end, and the result is that of the run without the option; a
    // bad value is a usage error with status 2.
    {
      const lines = ['10 250 6000'];
      for (let i = 0; i < 10; i++) lines.push(`${(37 * i + 11) % 250 + 1} ${(91 * i + 5) % 250 + 1} ${'NOSW'[i % 4]}`);
      await page.choose('termite_view');
      await page.give(lines.join('\n') + '\n');
      const unpaced = await (async () => {
        await tab.evaluate(() => { globalThis.viewerArgs = null; });
        await page.pace('0');
        await page.run();
        await scenarios.stillCanvas(page, driver);
        await page.pressOnScreen('x');
        await page.waitDone();
        return (await page.result()).output;
      })();
      // The page's pace control gives the option.
      await page.pace('2000');
      // The first picture that the program puts on the canvas, taken in
      // the page as it is put there (a poll of the canvas can miss it: the
      // next one follows a frame later): the pixels it lights and when.
      await tab.evaluate(() => {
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
      await page.run();
      const first = await tab.waitForFunction(() => window.firstPicture, { timeout: 10000, polling: 10 })
        .then((handle) => handle.jsonValue());
      check(first.lit === 0,
        'termite_view: a paced run shows the start picture, all black, before its first step',
        `${first.lit} pixels lit, ${Math.round(first.after)} ms after Run`);
      await driver.pause(Math.max(0, 1500 - (Date.now() - start)));
      const partWay = await page.setCells();
      const running = await page.status();
      const last = await scenarios.stillCanvas(page, driver);
      const took = Date.now() - start;
      const final = last === null ? 0 : await page.setCells();
      check(running === 'running…' && partWay > 0 && partWay < final && took >= 3000,
        'termite_view: 6000 steps at 2000 a second take 3 s or more, and part-way fewer cells are set',
        `${partWay} then ${final} cells, ${took} ms, ${running}`);
      await page.pressOnScreen('x');
      const status = await page.waitDone();
      const output = (await page.result()).output;
      check(status === '0' && output === unpaced && /^\d+ \d+\r\n$/.test(output),
        'termite_view: the paced run gives the output of the run without the option', `${status} ${JSON.stringify(output)} ${JSON.stringify(unpaced)}`);
      // A value the page does not offer, in place of the page's none.
      await page.pace('0');
      await tab.evaluate(() => { globalThis.viewerArgs = ['--steps-per-second=0']; });
      await page.run();
      await page.waitDone();
      const bad = await page.result();
      check(bad.status === '2' && bad.stdout === '' &&
            bad.stderr === 'termite_view: --steps-per-second="0": the value is not a whole number from 1 to 1000000000\n',
        'termite_view: a bad pace is a usage error with status 2', JSON.stringify(bad));
      await tab.evaluate(() => { globalThis.viewerArgs = null; });
    }
    await tab.close();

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
  process.exit(checks.failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(`FAILED: ${browserName}: ${error.stack || error}`); process.exit(1); });
