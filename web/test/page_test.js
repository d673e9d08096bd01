// page_test.js BROWSER PAGE SOURCE_DIR BUILD_DIR: the page
// (seven-programs.html) opened from file:// in headless BROWSER (chromium
// or firefox, Debian's, driven by puppeteer-core), as a person uses it:
// the scenarios every browser runs (page_scenarios.js: every program's
// example byte for byte, shown and downloaded; a failing input as under
// node; termite_view to its end, pixel for pixel against the recording
// screen), and beside them, with the browser's own mouse and keyboard:
// typed text is saved with CR LF line ends; q stops a long termite_view
// run and Ctrl-C ends it with 255; Stop ends a long termite_count run with
// 255 after its progress line showed, and the page answers clicks
// meanwhile; and no request leaves the page.
// Prints one line a check and ends with status 0 when every check passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const scenarios = require('./page_scenarios.js');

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
function driven(page) {
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    select: (selector, value) => page.select(selector, value).then(() => {}),
    press: async (selector, key) => { await page.focus(selector); await page.keyboard.press(key); },
    pause: (ms) => new Promise((r) => setTimeout(r, ms)),
  };
}

async function main() {
  const { browser, profile } = await launch();
  let requests = 0;
  const seen = [];
  try {
    const tab = await browser.newPage();
    // Every request the page makes, its workers' included, but the page's
    // own file and the blob: and data: URLs it makes of its own bytes.
    tab.on('request', (request) => {
      const url = request.url();
      if (url === pageUrl || url.startsWith('blob:') || url.startsWith('data:')) return;
      requests++;
      seen.push(url);
    });
    await tab.goto(pageUrl, { waitUntil: 'load' });
    const driver = driven(tab);
    const page = scenarios.pageOf(driver);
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
      await page.useTyped();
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
    check(requests === 0, 'no request left the page', seen.join(' '));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(checks.failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(`FAILED: ${browserName}: ${error.stack || error}`); process.exit(1); });
