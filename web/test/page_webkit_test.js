// page_webkit_test.js PAGE SOURCE_DIR BUILD_DIR: the page
// (seven-programs.html) opened from file:// in WebKit, the engine of
// Safari and of every browser on an iPhone or iPad: Debian's WebKitGTK
// MiniBrowser driven through WebKitWebDriver (webkit2gtk-driver) by
// selenium-webdriver. It runs the scenarios every browser runs
// (page_scenarios.js): every program's example byte for byte, shown and
// downloaded; a failing input as under node; termite_view to its end,
// pixel for pixel against the recording screen.
//
// MiniBrowser is a GTK program with no headless mode: it gets a display
// of its own, an Xvfb started here (-displayfd picks a free number), and
// a runtime folder of its own; both end with the test, and so does the
// driver. Clicks and keys are sent by script (an element's click(), a
// dispatched KeyboardEvent): WebDriver's own element click fails in
// WebKitGTK under Xvfb, refused as intercepted or waiting for ever.
// Prints one line a check and ends with status 0 when every check passed.
'use strict';
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { Builder } = require('selenium-webdriver');
const scenarios = require('./page_scenarios.js');

const [pagePath, sourceArg, buildArg] = process.argv.slice(2);
const source = path.resolve(sourceArg);
const build = path.resolve(buildArg);
const pageUrl = 'file://' + path.resolve(pagePath);
const checks = scenarios.checker('webkit');

// Debian's MiniBrowser, in the library folder of the machine's
// architecture (WEBKIT_BROWSER names another).
function miniBrowser() {
  if (process.env.WEBKIT_BROWSER) return process.env.WEBKIT_BROWSER;
  for (const dir of fs.readdirSync('/usr/lib')) {
    for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const file = path.join('/usr/lib', dir, version, 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser (Debian package libwebkit2gtk-4.1-0)');
}

// Starts Xvfb on a free display; resolves with the process and ":N".
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let number = '';
    xvfb.stdio[3].on('data', (data) => {
      number += data.toString();
      if (number.includes('\n')) resolve({ xvfb, display: ':' + number.trim() });
    });
    xvfb.on('error', reject);
    xvfb.on('exit', (status) => reject(new Error(`Xvfb ended with ${status}`)));
  });
}

// A port that no one listens on now, on the loopback address.
function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// Waits until something listens on port.
async function listening(port, timeout = 20000) {
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) return;
  }
  throw new Error(`WebKitWebDriver is not listening on port ${port}`);
}

// The browser as the scenarios drive it: everything sent by script.
function driven(driver) {
  const run = (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  return {
    evaluate: run,
    click: (selector) => run((s) => { document.querySelector(s).click(); }, selector),
    select: (selector, value) => run((s, v) => {
      const e = document.querySelector(s);
      e.value = v;
      e.dispatchEvent(new Event('change', { bubbles: true }));
    }, selector, value),
    press: (selector, key) => run((s, k) => {
      const e = document.querySelector(s);
      e.focus();
      for (const type of ['keydown', 'keyup']) {
        e.dispatchEvent(new KeyboardEvent(type, { key: k, bubbles: true, cancelable: true }));
      }
    }, selector, key),
    pause: (ms) => new Promise((r) => setTimeout(r, ms)),
  };
}

// A test that hangs ends itself, and its processes with it, before ctest's
// time runs out (web/CMakeLists.txt), as it does on an interrupt.
const Deadline = 500000;

async function main() {
  setTimeout(() => { console.log(`FAILED: webkit: no end in ${Deadline / 1000} s`); process.exit(1); }, Deadline).unref();
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'page-webkit-'));
  fs.chmodSync(runtime, 0o700);
  const children = [];
  // Whatever happens, the processes started here end with the test.
  const endChildren = () => { for (const child of children) if (child.exitCode === null) child.kill('SIGKILL'); };
  process.on('exit', endChildren);
  let session = null;
  try {
    const { xvfb, display } = await startXvfb();
    children.push(xvfb);
    xvfb.removeAllListeners('exit');
    const port = await freePort();
    const env = { ...process.env, DISPLAY: display, XDG_RUNTIME_DIR: runtime, HOME: runtime,
      XDG_CACHE_HOME: path.join(runtime, 'cache'), XDG_DATA_HOME: path.join(runtime, 'data'),
      XDG_CONFIG_HOME: path.join(runtime, 'config') };
    delete env.WAYLAND_DISPLAY;
    const webDriver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
    children.push(webDriver);
    await listening(port);
    session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    }).build();
    await session.get(pageUrl);
    const browser = driven(session);
    const page = scenarios.pageOf(browser);
    await scenarios.checkHeading(page, checks);
    await scenarios.checkExamples(page, browser, checks, source, build);
    await scenarios.checkFailingInputs(page, checks, source, build);
  } finally {
    if (session !== null) await session.quit().catch(() => {});
    endChildren();
    fs.rmSync(runtime, { recursive: true, force: true });
  }
  process.exit(checks.failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(`FAILED: webkit: ${error.stack || error}`); process.exit(1); });
